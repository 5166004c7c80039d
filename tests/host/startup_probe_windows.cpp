// startup_probe OUT [WORDS]: writes how it was started into the file OUT in its current
// directory: "show window N" (N the window state asked for, or -1 for none), the current
// directory and its second argument, one a line, in UTF-8. The file appears whole.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);

    const std::wstring out = argv[1];
    const std::wstring part = out + L".part";
    FILE* file = ::_wfopen(part.c_str(), L"wb");
    if (!file)
        return 1;
    std::fprintf(file, "show window %d\n%s\n%s\n", show, Utf8(folder).c_str(),
                 argc > 2 ? Utf8(argv[2]).c_str() : "");
    std::fclose(file);
    return ::MoveFileExW(part.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
