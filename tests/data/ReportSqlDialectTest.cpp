#include "DataStoreFixture.h"

#include "data/dialect/SqlDialect.h"

namespace {

class ReportSqlDialectTest : public DataStoreTest {};
CHV_INSTANTIATE_ENGINES(ReportSqlDialectTest);

} // namespace

// The translations that templates written for the older engines rely on, word for word.
TEST(ReportSqlDialect, KeepsTheTranslationsOfSqlServerAndMySql) {
    const auto mysql = SqlDialect::forEngine(DbEngine::MySQL);
    const auto mssql = SqlDialect::forEngine(DbEngine::SqlServer);
    const struct {
        const SqlDialect* dialect;
        const char* neutral;
        const char* translated;
    } cases[] = {
        {mysql.get(), "EXTRACT(DAYOFWEEK FROM StartTime)=1", "WEEKDAY(StartTime)=0"},
        {mysql.get(), "extract(dayofweek from StartTime)=7", "WEEKDAY(StartTime)=6"},
        {mysql.get(), "SUM(CAST((EndTime-StartTime) SECOND AS INTEGER))",
         "SUM(Time_To_Sec(Timediff(EndTime,StartTime)))"},
        {mssql.get(), "EXTRACT(DAYOFWEEK FROM StartTime)=1", "datepart(weekday,StartTime)=2"},
        {mssql.get(), "EXTRACT(DAYOFWEEK FROM StartTime)=7", "datepart(weekday,StartTime)=1"},
        {mssql.get(), "CAST(StartTime AS DATE)", "CONVERT(char(10),StartTime,120)"},
        {mssql.get(), "EXTRACT(WEEK FROM StartTime)", "datepart(week,StartTime)"},
        // Hours are fractional: datediff(hour, ...) would count hour boundaries crossed.
        {mssql.get(), "CAST((EndTime-StartTime) SECOND AS INTEGER)/3600",
         "(DATEDIFF(second, StartTime, EndTime) / 3600.0)"},
        // A divisor with decimals is the template's own arithmetic on the seconds.
        {mssql.get(), "CAST((EndTime-StartTime) SECOND AS INTEGER)/3600.0",
         "datediff(second,StartTime,EndTime)/3600.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dialect->translateReportSql(QString::fromLatin1(c.neutral)), QString::fromLatin1(c.translated))
            << c.neutral;
}

// One neutral statement per form, run on the engine: the seconds, hours, date, week and each day of the week of a
// charge on Wednesday 4 March 2026 from 09:10 to 10:40:30.
TEST_P(ReportSqlDialectTest, NeutralFormsRunOnEveryEngine) {
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(4, 9, 10), at(4, 10, 40, 30));
    const SqlDialect& dialect = m_dm->dialect();
    const auto value = [&](const char* neutral) {
        return m_dm->scalar(dialect.translateReportSql(QString::fromLatin1(neutral)));
    };
    EXPECT_EQ(qRound(value("SELECT CAST((EndTime-StartTime) SECOND AS INTEGER) FROM TimeHist").toDouble()), 5430);
    EXPECT_NEAR(value("SELECT CAST((EndTime-StartTime) SECOND AS INTEGER)/3600 FROM TimeHist").toDouble(), 1.508333,
                1e-6);
    EXPECT_EQ(TDM::toDate(value("SELECT CAST(StartTime AS DATE) FROM TimeHist")), QDate(2026, 3, 4));
    const int week = value("SELECT EXTRACT(WEEK FROM StartTime) FROM TimeHist").toInt();
    EXPECT_TRUE(week == 9 || week == 10) << week; // ISO week 10; Monday-based week 9 where there is no ISO week
    for (int day = 1; day <= 7; ++day) {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE EXTRACT(DAYOFWEEK FROM StartTime)=%1").arg(day);
        EXPECT_EQ(m_dm->scalar(dialect.translateReportSql(sql)).toInt(), day == 3 ? 1 : 0) << day;
    }
    // In a CASE, as the week report sums each day's seconds.
    EXPECT_EQ(qRound(value("SELECT SUM(CASE WHEN EXTRACT(DAYOFWEEK FROM StartTime)=3 THEN "
                           "CAST((EndTime-StartTime) SECOND AS INTEGER) ELSE 0 END) FROM TimeHist")
                         .toDouble()),
              5430);
}
