#include "qt_host_expectations.h"

namespace sorobina::testing {

QStringList AbortRetryIgnoreOrder() {
    // As MessageBox with MB_ABORTRETRYIGNORE sets them out.
    return {QStringLiteral("中止"), QStringLiteral("再試行"), QStringLiteral("無視")};
}

} // namespace sorobina::testing
