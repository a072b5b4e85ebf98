/*
 * Builds the about box texts: the product title, plus version and build lines that both print
 * TConfig::ProgramVersion, with two and with three decimals.
 */
#include "TAboutBox.h"

#include "Messages.h"
#include "TConfig.h"
#include "WorkstationLocale.h"

namespace {

QString withLocaleSeparator(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // For example 10.13 printed with three decimals is 10.130, and a workstation comma separator
    // turns it into 10,130.
    text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    return text;
}

} // namespace

TAboutBox::TAboutBox()
    : ProductName(ProductTitle())
    , Version(Translate(QStringLiteral("Version")) + QLatin1Char(' ') + withLocaleSeparator(TConfig::ProgramVersion, 2))
    , Build(Translate(QStringLiteral("Build")) + QLatin1Char(' ') + withLocaleSeparator(TConfig::ProgramVersion, 3))
    , WebSite(QStringLiteral("https://www.chronvale.example/")) {}
