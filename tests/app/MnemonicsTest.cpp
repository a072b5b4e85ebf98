/*
 * Checks the Mnemonics helpers on captions where '&' marks the access letter and "&&" stands for a
 * literal ampersand.
 */
#include "app/Mnemonics.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(MnemonicsTest, ReadsMarksFindsClashesAndMarksFreeLetters) {
    // The marked letter comes back in lower case. A caption with only "&&" gives a null QChar.
    EXPECT_EQ(Mnemonics::of(QStringLiteral("Manage &Clients")), QLatin1Char('c'));
    EXPECT_EQ(Mnemonics::of(QStringLiteral("Tom && Jerry")), QChar());
    EXPECT_EQ(Mnemonics::of(QStringLiteral("Tom && &Jerry")), QLatin1Char('j'));
    // Letters marked more than once, ignoring case, are listed once: &Contents, &Chronvale and
    // &cancel share 'c'.
    EXPECT_EQ(Mnemonics::clashes({QStringLiteral("&Contents"), QStringLiteral("&Chronvale"), QStringLiteral("&About"),
                                  QStringLiteral("&cancel"), QStringLiteral("Resume")}),
              QList<QChar>{QLatin1Char('c')});

    const struct {
        const char* text;
        const char* taken;
        const char* marked;
    } cases[] = {
        {"Client", "", "&Client"},  {"Client", "cf", "C&lient"}, {"Fish & Chips", "f", "F&ish && Chips"},
        {"Job 2", "job", "Job &2"}, {"Ab", "ab", "Ab"}, // no letter left: unmarked
    };
    for (const auto& c : cases) {
        QSet<QChar> taken;
        for (const QChar letter : QString::fromLatin1(c.taken))
            taken.insert(letter);
        const qsizetype before = taken.size();
        // markFree marks the first letter not in taken, ignoring case, and doubles an existing
        // '&'. Digits count, as in "Job &2". The size check shows a letter is added to taken only
        // when a mark was placed.
        EXPECT_EQ(Mnemonics::markFree(QString::fromLatin1(c.text), taken), QString::fromLatin1(c.marked)) << c.text;
        EXPECT_EQ(taken.size(), before + (QString::fromLatin1(c.marked).contains(QRegularExpression("&[^&]")) ? 1 : 0));
    }
    // Only "Alt+P" yields a letter; "Ctrl+Alt+P", "Ctrl+E" and the empty entry add nothing.
    EXPECT_EQ(Mnemonics::altLetters(
                  {QStringLiteral("Alt+P"), QStringLiteral("Ctrl+E"), QStringLiteral("Ctrl+Alt+P"), QString()}),
              QSet<QChar>{QLatin1Char('p')});
}
