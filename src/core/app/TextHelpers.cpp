#include "TextHelpers.h"

namespace {

constexpr qsizetype kWrapWidth = 75;

bool isBreakCharacter(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

QStringList WrapLines(const QStringList& lines)
{
    QStringList wrapped;
    for (const QString& line : lines) {
        QString rest = line;
        while (rest.size() > kWrapWidth) {
            qsizetype cut = kWrapWidth;
            for (qsizetype i = kWrapWidth - 1; i >= 0; --i) {
                if (isBreakCharacter(rest.at(i))) {
                    cut = i + 1;
                    break;
                }
            }
            wrapped << rest.left(cut);
            rest = rest.mid(cut);
        }
        wrapped << rest;
    }
    return wrapped;
}
