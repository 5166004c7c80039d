// dialog_texts TITLE [BUTTON]: prints the class and text of every control of the visible
// top-level windows whose title holds TITLE, one "class<TAB>text" line each in UTF-8 (line
// breaks in a text as "\n"); with BUTTON, clicks the first of their buttons whose text, without
// its "&" marks, begins with BUTTON instead. Lets scripts/windows.sh read and turn the pages of an
// installer that runs under Wine, as a player sees them. Exits with 1 when no such window or button
// is there.
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string Narrow(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// The text of a window of another process: WM_GETTEXT is carried across processes, which
// GetWindowText does not do for controls.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::wstring WithoutMnemonics(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

struct Search {
    std::wstring title;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && TextOf(window).find(search->title) != std::wstring::npos)
        search->windows.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (const char c : Narrow(text)) {
        if (c == '\r')
            continue;
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

} // namespace

// The arguments as they were given, not in the ANSI code page (linked with -municode).
int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dialog_texts TITLE [BUTTON]\n");
        return 2;
    }
    // Lines end with LF alone, as the script reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    Search search{argv[1], {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    const std::wstring button = argc == 3 ? argv[2] : std::wstring();
    for (HWND top : search.windows) {
        std::vector<HWND> controls;
        EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&controls));
        for (HWND control : controls) {
            const std::wstring text = TextOf(control);
            if (button.empty()) {
                if (IsWindowVisible(control))
                    std::printf("%s\t%s\n", Narrow(ClassOf(control)).c_str(),
                                Escaped(text).c_str());
            } else if (ClassOf(control) == L"Button" && IsWindowVisible(control) &&
                       IsWindowEnabled(control) && WithoutMnemonics(text).rfind(button, 0) == 0) {
                PostMessageW(control, BM_CLICK, 0, 0);
                return 0;
            }
        }
    }
    return search.windows.empty() || !button.empty() ? 1 : 0;
}
