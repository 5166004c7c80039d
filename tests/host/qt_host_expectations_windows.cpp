#include "qt_host_expectations.h"

#include <windows.h>

namespace sorobina::testing {

QStringList AbortRetryIgnoreOrder() {
    // As MessageBox with MB_ABORTRETRYIGNORE sets them out.
    return {QStringLiteral("中止"), QStringLiteral("再試行"), QStringLiteral("無視")};
}

int TitleBarWidth(const QString& title) {
    // What the system draws: the title in its caption font, the small icon, the caption
    // buttons, and the edges around them.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    const HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE text{};
    ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(title.utf16()), int(title.size()),
                            &text);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return int(text.cx) + ::GetSystemMetrics(SM_CXSMICON) + 3 * ::GetSystemMetrics(SM_CXSIZE) +
           4 * ::GetSystemMetrics(SM_CXEDGE);
}

} // namespace sorobina::testing
