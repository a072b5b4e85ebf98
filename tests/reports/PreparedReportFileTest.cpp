/*
 * Tests the prepared-report file format and the mailing of a report. The fixture prepares the
 * format example over seeded history for each test. One test saves the report, loads it back and
 * compares every origin, band and item, then compares the first page as drawn. Another feeds load
 * a missing, foreign, damaged, newer and inconsistent file and expects an error naming the file
 * and the reason. ReportMailTest adds a configuration and a mail object and checks that
 * MailPreparedReport writes a PDF into a folder and fills in the message.
 */
#include "ReportFixture.h"

#include "app/DateTimeText.h"
#include "app/TConfig.h"
#include "comm/TMail.h"
#include "reports/export/PreparedReportFile.h"
#include "reports/export/ReportMail.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/prepared/PreparedReport.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFileInfo>

namespace {

class PreparedReportFileTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        seedHistory(2, 30);
        loadTemplate(formatExample());
        // Runs after the template is loaded. report() dereferences the prepared report without a
        // check, so every test relies on this step succeeding.
        m_engine.prepareReport();
    }

    const PreparedReport& report() const { return *m_engine.preparedReport(); }

    static void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        // ASSERT_TRUE in a helper ends only the helper; the calling test goes on and fails later
        // on the file that was not written.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    static QByteArray readBytes(const QString& file) {
        QFile in(file);
        // An unreadable file gives an empty array, which fails the checks that use it.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

TEST_F(PreparedReportFileTest, ASavedReportLoadsWithEveryPageItemAndLookAsItWas) {
    const QString file = m_folder.filePath(S("Example.chvp"));
    PreparedReport original = report();
    // Settings a template may have that the example leaves at their defaults.
    original.page.orientation = ReportPage::Orientation::Landscape;
    original.page.marginBottom = 12.5;
    original.pages.back().bands.front().repeated = true;
    PreparedReportFile::save(original, file);
    const PreparedReport loaded = PreparedReportFile::load(file);

    EXPECT_EQ(loaded.title, S("Example"));
    EXPECT_EQ(loaded.page, original.page);
    ASSERT_EQ(loaded.origins.size(), original.origins.size());
    int pictures = 0;
    for (size_t i = 0; i < loaded.origins.size(); ++i) {
        const PreparedItemOrigin& a = loaded.origins[i];
        const PreparedItemOrigin& b = original.origins[i];
        SCOPED_TRACE(b.objectName.toStdString());
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.objectName, b.objectName);
        EXPECT_EQ(a.bandName, b.bandName);
        EXPECT_EQ(a.bandKind, b.bandKind);
        EXPECT_EQ(a.font, b.font);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.fill, b.fill);
        EXPECT_EQ(a.horizontalAlignment, b.horizontalAlignment);
        EXPECT_EQ(a.verticalAlignment, b.verticalAlignment);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.lineWidth, b.lineWidth);
        EXPECT_EQ(a.keepAspectRatio, b.keepAspectRatio);
        // Both images are converted to one pixel format first, so only the pixels count, not the
        // format the file loads them in.
        EXPECT_EQ(a.image.convertToFormat(QImage::Format_ARGB32), b.image.convertToFormat(QImage::Format_ARGB32));
        pictures += b.image.isNull() ? 0 : 1;
    }
    EXPECT_EQ(pictures, 1) << "the logo is in the file";
    ASSERT_EQ(loaded.pages.size(), original.pages.size());
    // The report must have more than one page, so the comparison covers more than the first page.
    ASSERT_GT(loaded.pages.size(), 1u);
    for (size_t p = 0; p < loaded.pages.size(); ++p) {
        const PreparedPage& a = loaded.pages[p];
        const PreparedPage& b = original.pages[p];
        ASSERT_EQ(a.bands.size(), b.bands.size());
        for (size_t i = 0; i < a.bands.size(); ++i) {
            EXPECT_EQ(a.bands[i].name, b.bands[i].name);
            EXPECT_EQ(a.bands[i].kind, b.bands[i].kind);
            EXPECT_EQ(a.bands[i].top, b.bands[i].top);
            EXPECT_EQ(a.bands[i].height, b.bands[i].height);
            EXPECT_EQ(a.bands[i].repeated, b.bands[i].repeated);
        }
        ASSERT_EQ(a.items.size(), b.items.size());
        for (size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].origin, b.items[i].origin);
            EXPECT_EQ(a.items[i].band, b.items[i].band);
            EXPECT_EQ(a.items[i].rect, b.items[i].rect);
            EXPECT_EQ(a.items[i].text, b.items[i].text);
            EXPECT_EQ(a.items[i].lines, b.items[i].lines);
            EXPECT_EQ(a.items[i].clip, b.items[i].clip);
            EXPECT_EQ(a.items[i].number, b.items[i].number);
        }
    }
    // And so it draws the same.
    EXPECT_EQ(PreparedPagePainter::renderPage(loaded, 0, 48), PreparedPagePainter::renderPage(original, 0, 48));
}

TEST_F(PreparedReportFileTest, AFileThatIsNoSoundPreparedReportIsRefusedByName) {
    const QString good = m_folder.filePath(S("good.chvp"));
    PreparedReportFile::save(report(), good);
    const QByteArray bytes = readBytes(good);
    const qsizetype magic = 11; // "CHVPREP\r\n\x1a\n"

    PreparedReport wrongIndex = report();
    // One past the last origin: save accepts it, and load must refuse the file as damaged (the
    // "index.chvp" case).
    wrongIndex.pages.front().items.front().origin = int(wrongIndex.origins.size());
    PreparedReportFile::save(wrongIndex, m_folder.filePath(S("index.chvp")));

    QByteArray flipped = bytes;
    // Toggles one bit of the middle byte; load must report the file as damaged.
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x20);
    QByteArray newer = bytes;
    // A file claiming a version above PreparedReportFile::Version must be refused as written by a
    // newer program.
    newer[magic + 3] = char(PreparedReportFile::Version + 1); // the version, big endian

    struct Case {
        const char* name;
        QByteArray bytes; // written to name; empty: the file is written otherwise or missing
        const char* message;
    };
    const Case cases[] = {
        {"missing.chvp", {}, "Could not read the prepared report"},
        {"text.chvp", "Chronvale prepared report\n", "is not a prepared report"},
        {"truncated.chvp", bytes.left(bytes.size() / 2), "is damaged"},
        {"flipped.chvp", flipped, "is damaged"},
        {"newer.chvp", newer, "was written by a newer version of the program"},
        {"index.chvp", {}, "is damaged"},
    };
    for (const Case& test : cases) {
        const QString file = m_folder.filePath(S(test.name));
        SCOPED_TRACE(test.name);
        // "missing.chvp" is never written and "index.chvp" was saved above, so only cases that
        // have bytes write their file here.
        if (!test.bytes.isEmpty())
            writeBytes(file, test.bytes);
        try {
            PreparedReportFile::load(file);
            // Reached only if load returns, which no case may allow.
            ADD_FAILURE() << "loaded";
        } catch (const ChvError& error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(S(test.message))) << error.message().toStdString();
        }
    }
    // Saving into a folder that does not exist throws and creates no folder.
    EXPECT_THROW(PreparedReportFile::save(report(), m_folder.filePath(S("missing/x.chvp"))), ChvError);
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(S("missing"))));
}

class ReportMailTest : public PreparedReportFileTest {
protected:
    TempHome m_home;
    ScriptedPrompt m_prompt;
    FakeClock m_clock;
    // Declared after m_prompt and m_clock and before m_mail, because members are built in
    // declaration order: m_config takes the first two, and m_mail takes m_config.MailServer.
    TConfig m_config{m_prompt, m_clock};
    TMail m_mail{m_config.MailServer};
};

TEST_F(ReportMailTest, TheReportGoesAsPdfAttachmentOfTheMessageTheMailWindowOpensWith) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TMail& mail = m_mail;
    mail.Too = S("someone@example.com");
    mail.CC = S("copy@example.com");
    m_config.MailServer.HostAddress = S("@mail.example.com");
    m_config.DefaultFromEMailAddress = S("office@example.com");

    // Writes the report as its title plus ".pdf" into the folder and returns the path; the mail
    // gets it as its attachment, To and CC are cleared, and From, Subject and Body are set.
    const QString file = MailPreparedReport(report(), m_mail, m_config.DefaultFromEMailAddress, folder.path());
    EXPECT_EQ(file, folder.filePath(S("Example.pdf")));
    EXPECT_TRUE(readBytes(file).startsWith("%PDF-"));
    EXPECT_EQ(mail.Attachment, file);
    EXPECT_EQ(mail.Too, QString());
    EXPECT_EQ(mail.CC, QString());
    EXPECT_EQ(mail.From, S("office@example.com"));
    EXPECT_EQ(mail.Subject, S("Report for your review"));
    EXPECT_EQ(mail.Body, S("Find attached a project report in PDF format for your review."));

    // Without a default sender the desktop user at the mail host sends; a subject of the caller's is kept.
    m_config.DefaultFromEMailAddress.clear();
    PreparedReport renamed = report();
    // A title with parent-folder steps must still leave the file inside the folder.
    renamed.title = S("../../Elsewhere");
    const QString second =
        MailPreparedReport(renamed, m_mail, m_config.DefaultFromEMailAddress, folder.path(), S("March hours"));
    EXPECT_EQ(QFileInfo(second).absolutePath(), QFileInfo(folder.path()).absoluteFilePath())
        << "a title cannot lead the file out of the folder";
    EXPECT_TRUE(QFileInfo::exists(second));
    // The host value begins with '@', so the user name is joined to it directly.
    EXPECT_EQ(mail.From, WindowsUserName() + S("@mail.example.com"));
    EXPECT_EQ(mail.Subject, S("March hours"));
}

} // namespace
