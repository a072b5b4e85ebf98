/*
 * Reads a Microsoft Project XML plan in one pass of a streaming XML reader, walking the document
 * element's Tasks and Resources with the children() helper and turning each simple element into a
 * number, amount, duration or date-time through typed readers. Any value that does not read ends
 * the read with a ChvError naming the file and the current line. Resources and their cost-rate
 * tables are held aside until the whole document has been read, because choosing the rate in force
 * needs CurrentDate, which may come after Resources. The title is settled last, from Title, Name
 * or the file name.
 */
#include "interchange/MspdiProject.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "interchange/DecimalText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

// The document element must be a Project in exactly this namespace; a Project element in another
// namespace or in none is refused.
const QString ProjectNamespace = QStringLiteral("http://schemas.microsoft.com/project");

class Reader {
public:
    Reader(QIODevice& device, const QString& fileName)
        : m_xml(&device)
        , m_fileName(fileName) {}

    MspdiProject read();

private:
    // The message names the file without its folder and the reader's current line; being
    // [[noreturn]] lets readers such as dateTime() end inside a catch without returning a value.
    [[noreturn]] void fail(const QString& what) const {
        throw ChvError(QStringLiteral("%1 is not a Microsoft Project XML file: %2 (line %3).")
                           .arg(QFileInfo(m_fileName).fileName(), what)
                           .arg(m_xml.lineNumber()));
    }
    void checkXml() const {
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }
    // The text of a simple element; fails on nested elements.
    QString text() {
        // With the reader's default behaviour, a child element inside the element is an error,
        // which checkXml() turns into the file's message.
        const QString value = m_xml.readElementText();
        checkXml();
        return value.trimmed();
    }
    // A number in the file's own notation (a point for decimals, whatever the workstation's locale).
    double number() {
        // The element's name is taken before its text is read, because reading moves the reader on
        // to the element's end.
        const QString name = m_xml.name().toString();
        const QString value = text();
        bool ok = false;
        // An empty element reads as 0; isfinite() rejects "nan" and "inf" when the conversion
        // accepts them.
        const double result = value.isEmpty() ? 0 : value.toDouble(&ok);
        if (!value.isEmpty() && (!ok || !std::isfinite(result)))
            fail(QStringLiteral("'%1' in <%2> is not a number").arg(value, name));
        return result;
    }
    double nonNegative() {
        const QString name = m_xml.name().toString();
        const double result = number();
        if (result < 0)
            fail(QStringLiteral("<%1> is negative (%2)").arg(name).arg(result));
        return result;
    }
    // Money in currency units, rounded to the cent once from the file's digits; the file gives it in hundredths
    // (costs, scaled by 10^0 to cents) or in currency units (rates, scaled by 10^2).
    double money(int scaleToCents) {
        const QString name = m_xml.name().toString();
        const QString value = text();
        if (value.isEmpty())
            return 0;
        // Worked example: Cost "12345.5" with scale 0 keeps 12345 and rounds up on the 5, giving
        // 12346 cents, that is 123.46; StandardRate "2.675" with scale 2 gives 268 cents, that is
        // 2.68.
        const std::optional<qint64> cents = ScaledDecimal(value, scaleToCents);
        if (!cents)
            fail(QStringLiteral("'%1' in <%2> is not an amount").arg(value, name));
        if (*cents < 0)
            fail(QStringLiteral("<%1> is negative (%2)").arg(name, value));
        return static_cast<double>(*cents) / 100;
    }
    double hundredths() { return money(0); }
    double currency() { return money(2); }
    double percent() {
        const double result = nonNegative();
        if (result > 100)
            fail(QStringLiteral("<%1> is above 100 (%2)").arg(m_xml.name().toString()).arg(result));
        return result;
    }
    // Any non-zero number is true, and an empty element is false.
    bool flag() { return number() != 0; }
    QDateTime dateTime() {
        const QString value = text();
        if (value.isEmpty())
            return {};
        // An empty element gives an invalid date-time, which the rate selection treats as an open
        // bound; a ChvError from the parser is replaced by one naming the file and line.
        try {
            return ParseSQLDateTime(value);
        } catch (const ChvError&) {
            fail(QStringLiteral("'%1' is not a date and time").arg(value));
        }
    }
    double hours() {
        const QString value = text();
        if (value.isEmpty())
            return 0;
        const std::optional<double> result = MspdiDurationHours(value);
        if (!result)
            fail(QStringLiteral("'%1' is not a duration").arg(value));
        if (*result < 0)
            fail(QStringLiteral("'%1' is a negative duration").arg(value));
        return *result;
    }
    // Reads the direct children of the current element; read(name) handles one and returns false for those it
    // skips.
    template <typename Handler> void children(Handler handle) {
        // A handler that returns true must consume the whole element, through text() or a nested
        // children(); otherwise that element's own children would be read as siblings. Skipped
        // elements are dropped along with everything inside them.
        while (m_xml.readNextStartElement()) {
            if (!handle(m_xml.name()))
                m_xml.skipCurrentElement();
        }
        checkXml();
    }

    void readTask(MspdiProject& project);
    void readResource(MspdiProject& project);

    struct CostRate {
        int table = 0;
        QDateTime from;
        QDateTime to;
        double standardRate = 0;
    };
    struct PendingResource {
        MspdiResource resource;
        QList<CostRate> rates;
    };
    QList<PendingResource> m_resources;
    QXmlStreamReader m_xml;
    QString m_fileName;
};

void Reader::readTask(MspdiProject& project) {
    MspdiTask task;
    // The line where the Task element starts, so that later import messages can point at it.
    task.line = m_xml.lineNumber();
    // -1 means no UID was seen, so that a task without one is never taken for the project summary
    // task.
    int uid = -1;
    bool isNull = false;
    QString notes;
    children([&](QStringView name) {
        if (name == u"UID")
            uid = static_cast<int>(number());
        else if (name == u"Name")
            task.name = text();
        else if (name == u"IsNull")
            isNull = flag();
        else if (name == u"Summary")
            task.summary = flag();
        else if (name == u"Notes")
            notes = text();
        else if (name == u"Work")
            task.workHours = hours();
        else if (name == u"ActualWork")
            task.actualWorkHours = hours();
        else if (name == u"Cost")
            task.cost = hundredths();
        else if (name == u"ActualCost")
            task.actualCost = hundredths();
        else if (name == u"PercentComplete")
            task.percentComplete = percent();
        else if (name == u"Start")
            task.start = dateTime();
        else if (name == u"Finish")
            task.finish = dateTime();
        else if (name == u"ActualStart")
            task.actualStart = dateTime();
        else if (name == u"ActualFinish")
            task.actualFinish = dateTime();
        else
            return false;
        return true;
    });
    // The project summary task, UID 0, is never listed as a task, even when it is not null; only
    // its notes are kept. Tasks marked IsNull are dropped.
    if (uid == 0)
        project.comments = notes;
    else if (!isNull)
        project.tasks.append(task);
}

void Reader::readResource(MspdiProject&) {
    PendingResource pending;
    MspdiResource& resource = pending.resource;
    int uid = -1;
    // A resource without a Type element counts as a work resource.
    int type = 1;
    bool isNull = false;
    children([&](QStringView name) {
        if (name == u"UID")
            uid = static_cast<int>(number());
        else if (name == u"ID")
            resource.id = static_cast<int>(number());
        else if (name == u"Name")
            resource.name = text();
        else if (name == u"Type")
            type = static_cast<int>(number());
        else if (name == u"IsNull")
            isNull = flag();
        else if (name == u"StandardRate")
            resource.hourlyRate = currency();
        else if (name == u"CostPerUse")
            resource.costPerUse = hundredths();
        else if (name == u"ActualCost")
            resource.actualCost = hundredths();
        else if (name == u"Rates")
            children([&](QStringView rateName) {
                if (rateName != u"Rate")
                    return false;
                // A field missing from a Rate keeps its default: table 0, with no start and no
                // end.
                CostRate rate;
                children([&](QStringView field) {
                    if (field == u"RateTable")
                        rate.table = static_cast<int>(number());
                    else if (field == u"RatesFrom")
                        rate.from = dateTime();
                    else if (field == u"RatesTo")
                        rate.to = dateTime();
                    else if (field == u"StandardRate")
                        rate.standardRate = currency();
                    else
                        return false;
                    return true;
                });
                pending.rates.append(rate);
                return true;
            });
        else
            return false;
        return true;
    });
    // Type 1 is work, 0 material (or cost, with IsCostResource). UID 0 is the plan's placeholder for work that
    // has no resource, which the plan's own lists leave out.
    resource.isWork = type == 1;
    // Held in m_resources rather than in the project, because the hourly rate is chosen in read()
    // once CurrentDate is known.
    if (uid != 0 && !isNull)
        m_resources.append(pending);
}

MspdiProject Reader::read() {
    MspdiProject project;
    // For empty or broken input, checkXml() reports the parser's own error first; only input with
    // no element at all gets the generic message.
    if (!m_xml.readNextStartElement()) {
        checkXml();
        fail(QStringLiteral("the file holds no XML element"));
    }
    if (m_xml.name() != u"Project" || m_xml.namespaceUri() != ProjectNamespace)
        fail(QStringLiteral("the document element is <%1> instead of <Project xmlns=\"%2\">")
                 .arg(m_xml.qualifiedName().toString(), ProjectNamespace));
    QString title;
    QString planName;
    children([&](QStringView name) {
        if (name == u"Title")
            title = text();
        else if (name == u"Name")
            planName = text();
        else if (name == u"CurrentDate")
            project.currentDate = dateTime();
        else if (name == u"Tasks")
            children([&](QStringView task) {
                if (task != u"Task")
                    return false;
                readTask(project);
                return true;
            });
        else if (name == u"Resources")
            children([&](QStringView resource) {
                if (resource != u"Resource")
                    return false;
                readResource(project);
                return true;
            });
        else
            return false;
        return true;
    });
    // Anything after the document element must still be well-formed.
    while (!m_xml.atEnd())
        m_xml.readNext();
    checkXml();

    const QString fileName = QFileInfo(m_fileName).fileName();
    // Example: with no Title and Name "Plan.mpp" the title is "Plan"; a Title equal to the file
    // name "Budget.xml" becomes "Budget". completeBaseName() drops only the last extension, so
    // "a.b.xml" gives "a.b".
    if (title.isEmpty())
        title = QFileInfo(planName.isEmpty() ? fileName : planName).completeBaseName();
    else if (title.compare(fileName, Qt::CaseInsensitive) == 0 || title.compare(planName, Qt::CaseInsensitive) == 0)
        title = QFileInfo(title).completeBaseName();
    project.title = title;

    for (PendingResource& pending : m_resources) {
        for (const CostRate& rate : pending.rates) {
            // A rate is in force when from <= current date < to, and an invalid bound is open. The
            // first table-0 rate in force replaces StandardRate; when none is in force,
            // StandardRate stays.
            const bool started = !rate.from.isValid() || rate.from <= project.currentDate;
            const bool notEnded = !rate.to.isValid() || project.currentDate < rate.to;
            if (rate.table == 0 && started && notEnded) {
                pending.resource.hourlyRate = rate.standardRate;
                break;
            }
        }
        project.resources.append(pending.resource);
    }
    return project;
}

} // namespace

std::optional<double> MspdiDurationHours(const QString& text) {
    // Optional minus sign, then P, optional days, then an optional T part whose hours, minutes and
    // seconds are each optional and may carry decimals.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(-)?P(?:(\d+(?:\.\d+)?)D)?(?:T(?:(\d+(?:\.\d+)?)H)?(?:(\d+(?:\.\d+)?)M)?(?:(\d+(?:\.\d+)?)S)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    // The pattern also matches "P" and text ending in "T" with no figures at all, so both are
    // refused here.
    if (!match.hasMatch() || text.trimmed() == QStringLiteral("P") || text.trimmed().endsWith(QLatin1Char('T')))
        return std::nullopt;
    // Example: "P1DT2H30M" gives 1 × 24 + 2 + 30 / 60 = 26.5 hours; an absent part contributes 0.
    const double hours = match.captured(2).toDouble() * 24 + match.captured(3).toDouble() +
                         match.captured(4).toDouble() / 60 + match.captured(5).toDouble() / 3600;
    return match.captured(1).isEmpty() ? hours : -hours;
}

MspdiProject ReadMspdiProject(QIODevice& device, const QString& fileName) {
    // A fresh Reader for each call, so the pending resources never carry over from one read to the
    // next.
    return Reader(device, fileName).read();
}

MspdiProject ReadMspdiProjectFile(const QString& path) {
    QFile file(path);
    // An open failure names the full path, whereas format errors name only the file name.
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("Cannot open the file %1: %2").arg(path, file.errorString()));
    return ReadMspdiProject(file, path);
}
