#include "host/fonts.h"

#include <QFont>
#include <QStringList>
#include <QtGlobal>

namespace sorobina {

void InstallFontSubstitutions() {
    // Qt's FreeType engine (Linux) draws the bold of a face that has none, as the IPA faces
    // have none, only below 64 pixels, and the title's 48 points are 64 pixels at 96 dpi:
    // without the limit it is bold there as on Windows, whose engines have none.
    if (!qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT"))
        qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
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
