#include "host/fonts.h"

#include <QFont>
#include <QStringList>

namespace sorobina {

void InstallFontSubstitutions() {
    // The IPA fonts were drawn to the metrics of the MS faces; the others keep the text
    // readable where they are missing.
    const QStringList fallbacks = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
                                   QStringLiteral("Droid Sans Fallback")};
    const auto add = [&](const char16_t* face, const char* first) {
        QFont::insertSubstitutions(QString::fromUtf16(face),
                                   QStringList{QString::fromLatin1(first)} + fallbacks);
    };
    add(u"ＭＳ Ｐゴシック", "IPAPGothic");
    add(u"ＭＳ ゴシック", "IPAGothic");
    add(u"ＭＳ Ｐ明朝", "IPAPMincho");
    add(u"ＭＳ 明朝", "IPAMincho");
    add(u"FixedSys", "IPAGothic");
    add(u"System", "IPAGothic");
}

} // namespace sorobina
