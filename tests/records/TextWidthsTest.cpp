/*
 * Runs texts built from plain letters, surrogate pairs, combining marks and Arabic letters through
 * the client, time-history, expense and estimate editors on each engine. SetUp fixes a
 * year-month-day short date and a 24-hour clock, and TearDown restores the workstation locale
 * saved when the fixture was built. Each case carries the count the engines use, which here is one
 * per code point: an emoji counts once and a letter with its mark counts twice. That count, set
 * against the column width, decides whether Save must succeed or refuse. After a refusal the test
 * checks the message, the focused field and the row count. After a success it reads the column
 * back and compares it whole.
 */
#include "DataStoreFixture.h"

#include "app/WorkstationLocale.h"
#include "records/TfrmExpenses.h"
#include "records/TfrmManageClient.h"
#include "records/TfrmManageEstimates.h"
#include "records/TfrmManageTimeHistory.h"

// Texts through the editors on every engine: a text that its column holds is stored exactly, character for
// character; one that it cannot hold is refused with a message naming the field, and nothing is written.

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");                          // 2 UTF-16 units
const QString kAccented = QString::fromUtf8("e\xCC\x81");                              // letter + combining mark
const QString kArabic = QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"); // five letters

QString times(const QString& text, int count) {
    return text.repeated(count);
}

QString letters(int count) {
    return QString(count, QLatin1Char('a'));
}

// name labels the trace for each case. characters is both the number the refusal message must
// quote and the value compared with the column width.
struct TextCase {
    const char* name;
    QString text;
    qsizetype characters; // as the engines count them
};

class TextWidthsTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Start from the saved locale so that only the formats set below differ from the
        // workstation's.
        WorkstationLocale locale = m_saved;
        locale.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        locale.timeSeparator = QLatin1Char(':');
        locale.longTimeFormat = QStringLiteral("HH:mm:ss");
        locale.twentyFourHour = true;
        WorkstationLocale::setCurrent(locale);
        m_config->IDsInFirstColumn = true;
    }
    void TearDown() override {
        WorkstationLocale::setCurrent(m_saved);
        DataStoreTest::TearDown();
    }
    // Runs a single-value query through the data module, binding values to the ? placeholders in
    // order.
    QVariant cell(const QString& sql, const QVariantList& values = {}) { return m_dm->scalar(sql, values); }
    int count(const QString& table) { return cell(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // Captured when the fixture object is constructed, before SetUp replaces the current locale.
    WorkstationLocale m_saved = WorkstationLocale::current();
};

} // namespace

TEST_P(TextWidthsTest, ClientTextsAreStoredExactlyOrRefused) {
    // Name: 50 characters; the ID: 15.
    const TextCase names[] = {
        {"plain at the width", letters(50), 50},
        {"emoji at the width", letters(49) + kEmoji, 50},
        {"combining marks at the width", times(kAccented, 25), 50},
        {"arabic at the width", times(kArabic, 10), 50},
        {"plain past the width", letters(55), 55},
        {"emoji past the width", letters(50) + kEmoji, 51},
        {"combining mark past the width", times(kAccented, 25) + kAccented, 52},
        {"arabic past the width", times(kArabic, 10) + kArabic.left(1), 51},
    };
    TfrmManageClient editor(*m_dm, m_prompt);
    editor.FormShow();
    int stored = 0;
    for (const TextCase& each : names) {
        SCOPED_TRACE(each.name);
        // IDs run from C100 upward by the number stored so far, so a refused case leaves its ID
        // free and the next case reuses it.
        const QString id = QStringLiteral("C%1").arg(stored + 100);
        editor.New();
        editor.edtID.text = id;
        editor.IDFieldExit();
        editor.field(QStringLiteral("edtName")).text = each.text;
        // Clearing the messages ensures that lastText after Save belongs to this case only.
        m_prompt.messages.clear();
        // The width decides the branch. For example, the combining-mark case past the width has 26
        // letter-and-mark pairs, which is 52 characters against 50, so the refusal must report 52.
        if (each.characters <= 50) {
            ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
            ++stored;
            EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = ?"), {id}).toString(), each.text);
        } else {
            EXPECT_FALSE(editor.Save());
            EXPECT_EQ(m_prompt.lastText(),
                      QStringLiteral("Name may hold at most 50 characters; the text has %1.").arg(each.characters));
            EXPECT_EQ(editor.FocusedField, QStringLiteral("edtName"));
            // The row count still equals the number of cases stored so far, which shows the
            // refused Save wrote nothing.
            EXPECT_EQ(count(QStringLiteral("Clients")), stored);
        }
    }

    // Fourteen letters and one emoji make 15 characters in 16 UTF-16 units, exactly the ID width.
    // One more K makes 16, and the message names the field Client.
    const QString emojiId = QString(14, QLatin1Char('K')) + kEmoji;
    editor.New();
    editor.edtID.text = emojiId + QLatin1Char('K');
    editor.IDFieldExit();
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Client may hold at most 15 characters; the text has 16."));
    editor.edtID.text = emojiId;
    ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT ClientID FROM Clients WHERE ClientID = ?"), {emojiId}).toString(), emojiId);
}

TEST_P(TextWidthsTest, TimeRecordCommentsOfAnyLengthAreStoredExactly) {
    // Comments have no width limit. The second case puts the emoji's two UTF-16 units at positions
    // 199 and 200, across a 200-unit boundary, and it must still come back whole.
    const TextCase comments[] = {
        {"long", letters(10000), 10000},
        {"emoji where a cut used to split it", letters(199) + kEmoji + letters(5), 205},
        {"many emoji", times(kEmoji, 3000), 3000},
        {"combining marks", times(kAccented, 500), 1000},
        {"arabic", times(kArabic + QLatin1Char(' '), 400), 2400},
    };
    // With ForceProject off these records save without a project.
    m_config->ForceProject = false; // records of no project
    TfrmManageTimeHistory editor(*m_dm, m_prompt);
    editor.FormShow();
    int hour = 0;
    for (const TextCase& each : comments) {
        SCOPED_TRACE(each.name);
        editor.New();
        editor.cboLoginID.text = QStringLiteral("alice");
        // hour++ gives each record a different start time.
        editor.edtStartTime.text = TfrmManageTimeHistory::formatDateTime(at(2, hour++, 0));
        editor.edtComments.text = each.text;
        ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
        // After Save, edtID holds the new record's ID, which is how the row is found again.
        EXPECT_EQ(
            cell(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = ?"), {editor.edtID.text.toInt()}).toString(),
            each.text);
    }
}

TEST_P(TextWidthsTest, GridEditorsStoreExactlyOrRefuse) {
    TfrmExpenses expenses(*m_dm, m_prompt, TfrmExpenses::Account{QStringLiteral("WEB"), {}, {}, QDate(2026, 3, 2)});
    expenses.FormShow();
    expenses.New();
    // The expense description is 50 wide: 49 letters plus two emoji make 51 characters and are
    // refused, while 49 letters plus one emoji make 50 and are stored.
    expenses.edtDescription.text = letters(49) + kEmoji + kEmoji;
    EXPECT_FALSE(expenses.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Description may hold at most 50 characters; the text has 51."));
    EXPECT_EQ(count(QStringLiteral("Expenses")), 0);
    expenses.edtDescription.text = letters(49) + kEmoji;
    ASSERT_TRUE(expenses.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT Description FROM Expenses")).toString(), letters(49) + kEmoji);

    TfrmManageEstimates estimates(*m_dm, m_prompt, TfrmManageEstimates::Account{});
    estimates.FormShow();
    estimates.New();
    // The estimate description is 40 wide: eight Arabic groups (40) plus a letter and its mark (2)
    // make 42. Seven groups, three letters and the pair make exactly 40.
    estimates.edtDescription.text = times(kArabic, 8) + kAccented;
    EXPECT_FALSE(estimates.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Description may hold at most 40 characters; the text has 42."));
    EXPECT_EQ(count(QStringLiteral("Estimate")), 0);
    estimates.edtDescription.text = times(kArabic, 7) + letters(3) + kAccented;
    ASSERT_TRUE(estimates.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT Description FROM Estimate")).toString(),
              times(kArabic, 7) + letters(3) + kAccented);
}

CHV_INSTANTIATE_ENGINES(TextWidthsTest);
