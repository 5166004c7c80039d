// The title screen as a bare Qt program would draw it: the same window, labels and buttons with
// the same texts, places, fonts and colours, and everything else left to Qt's defaults (its
// style, its palettes, its font matching and shaping). No code of the game's: the floor that
// the game's start-up and memory are measured against, beside the one-label reference. It ends
// the same way as the start-up harness, or with --idle SECONDS after sitting that long.
#include "probe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <tuple>
#include <utility>

namespace {

// The faces the title screen asks for, then the ones drawn to their metrics where they are
// missing (Linux).
QFont Face(const char* face, const char* standIn, int points, bool bold = false,
           bool italic = false) {
    QFont font;
    font.setFamilies({QString::fromUtf8(face), QString::fromLatin1(standIn)});
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void Colour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

QLabel* Label(QWidget& window, const char* text, QRect place, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), &window);
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorobina For Windows"));
    window.setFixedSize(441, 393);
    Colour(window, QPalette::Window, QColor(192, 192, 255));
    window.setAutoFillBackground(true);

    const QColor yellow(255, 255, 0);
    QLabel* title = Label(window, "Sorobina", QRect(8, 8, 425, 65),
                          Face("ＭＳ Ｐ明朝", "IPAPMincho", 48, true, true));
    QLabel* subtitle = Label(window, "For Windows", QRect(8, 72, 425, 33),
                             Face("ＭＳ Ｐゴシック", "IPAPGothic", 24));
    subtitle->setAlignment(Qt::AlignCenter);
    Colour(*subtitle, QPalette::WindowText, QColor(0, 0, 255));
    for (QLabel* label : {title, subtitle}) {
        Colour(*label, QPalette::Window, yellow);
        label->setAutoFillBackground(true);
    }

    const QFont small = Face("ＭＳ Ｐゴシック", "IPAPGothic", 12);
    for (const auto& [text, place] :
         {std::pair{"時間内に答えられるだけ答えていきます。", QRect(224, 120, 209, 33)},
          std::pair{"１問何秒と時間が決められています。答えられなかった時点で終わりです。",
                    QRect(224, 168, 209, 49)},
          std::pair{"問題数に対してかかった時間を計測します。", QRect(224, 232, 209, 33)}})
        Label(window, text, place, small)->setWordWrap(true);

    const QFont large = Face("ＭＳ Ｐゴシック", "IPAPGothic", 24);
    for (const auto& [caption, left, top] :
         {std::tuple{"ノーマル", 8, 112}, std::tuple{"サバイバル", 8, 168},
          std::tuple{"コンテスト", 8, 224}, std::tuple{"記録", 8, 280},
          std::tuple{"設定", 224, 280}, std::tuple{"ヘルプ", 8, 336},
          std::tuple{"終了", 224, 336}}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), &window);
        button->setGeometry(left, top, 209, 49);
        button->setFont(large);
    }

    const int idle = sorobina::bench::IntArgument("--idle");
    sorobina::bench::AfterFirstPaint(window, [idle] {
        if (idle > 0)
            sorobina::bench::StayIdle(idle);
        else
            sorobina::bench::EndNow();
    });
    window.show();
    return QApplication::exec();
}
