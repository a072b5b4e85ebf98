/*
 * Builds the about dialog from a TAboutBox model: an icon, the product name, version, build and
 * web-site link stacked in one column above an OK button.
 */
#include "TAboutBoxView.h"

#include "app/TAboutBox.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

TAboutBoxView::TAboutBoxView(const TAboutBox& model, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/chronvale.png")));
    icon->setAlignment(Qt::AlignCenter);
    auto* product = new QLabel(model.ProductName, this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont font = product->font();
    // The product name is drawn six points larger than the label's default font, and bold.
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    product->setFont(font);
    product->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(model.Version, this);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    auto* build = new QLabel(model.Build, this);
    build->setObjectName(QStringLiteral("Build"));
    build->setAlignment(Qt::AlignCenter);
    // The address is HTML-escaped and used as both link target and link text. With external links
    // on, a click opens it through the desktop's browser.
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(model.WebSite.toHtmlEscaped()), this);
    site->setObjectName(QStringLiteral("lblWebSite"));
    site->setAlignment(Qt::AlignCenter);
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    site->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(build);
    layout->addWidget(site);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
