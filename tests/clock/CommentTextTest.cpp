#include "PunchClockFixture.h"

namespace {

// The punch clock writes the comment box's text whole: TimeHist.Comments holds text of any length, so a long
// comment is not cut and an emoji is never split into a "?".
class CommentTextTest : public PunchClockFixture {};

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

TEST_P(CommentTextTest, CommentIsStoredWholeByEveryWriter) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"long", QString(10000, QLatin1Char('c'))},
        {"emoji across the old cut", QString(199, QLatin1Char('c')) + kEmoji + QStringLiteral(" done")},
        {"combining marks and arabic",
         QString::fromUtf8("Cafe\xCC\x81 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 ").repeated(40)},
    };
    int day = 2;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        choose(QStringLiteral("WEB"));
        at(day, 9, 0);
        m_main->Execute(QStringLiteral("btnIn"));
        ASSERT_TRUE(m_main->IsPunchedIn());
        // Leaving the comment box writes it into the open record.
        m_main->cboComments.text = each.text;
        m_main->CommentsLeft();
        EXPECT_EQ(rows().last().comments, each.text);
        // Punch-out writes it with the end time.
        m_main->cboComments.text = each.text + QStringLiteral(" out");
        at(day, 10, 0);
        m_main->Execute(QStringLiteral("btnOut"));
        EXPECT_EQ(rows().last().comments, each.text + QStringLiteral(" out"));
        // So does saving an edit of the last charge.
        m_main->Execute(QStringLiteral("Editlasttimecharge1"));
        m_main->cboComments.text = kEmoji + each.text;
        m_main->Execute(QStringLiteral("Editlasttimecharge1"));
        EXPECT_EQ(rows().last().comments, kEmoji + each.text);
        ++day;
    }
}

CHV_INSTANTIATE_ENGINES(CommentTextTest);
