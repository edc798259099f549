// The About box. Its texts, addresses and pictures are all our own; links open our pages
// with the desktop's browser, on the release of a press on the label wherever the pointer
// is then.
#include "prefs/AboutBox.h"
#include "app/App.h"
#include "framework/Guard.h"
#include "framework/PictureStore.h"
#include "gamewindow/ControlKinds.h"
#include "infodialogs/DialogTheme.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "prefs/TabPanel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <cmath>

namespace {
// Holds the About box while it exists. Being a QPointer, it reads null again once the box, which
// is deleted on close, is destroyed, so get() and current() then find none.
QPointer<AboutBox> openBox;

void openPage(const QString &address)
{
    // Nothing comes back, and a page that cannot be opened is not reported.
    QDesktopServices::openUrl(QUrl(address));
}
} // namespace

const QString AboutBox::kSupportEmail = QStringLiteral("support@tallorn.invalid");
const QString AboutBox::kThanksPage = QStringLiteral("https://tallorn.invalid/thanks/saffron-row");
const QString AboutBox::kLumaworksPage = QStringLiteral("https://tallorn.invalid/thanks/lumaworks");
const QString AboutBox::kWebSupportPage = QStringLiteral("https://tallorn.invalid/support");

AboutBox *AboutBox::current()
{
    // Null when no box has been made yet, or when the last one has been closed and deleted.
    return openBox.data();
}

AboutBox *AboutBox::get()
{
    // A second request returns the box already made, so its controls are not built again and
    // Event_Open does not run again.
    if (openBox)
        return openBox;
    auto *box = new AboutBox();
    // Closing deletes the box, which clears openBox, so the next get() builds a fresh box and runs
    // Event_Open on it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before Event_Open, so current() already finds the box while it is being opened.
    openBox = box;
    // Event_Open runs once per box, right after construction: background, centring, starting tab
    // and version text.
    box->Event_Open();
    return box;
}

void AboutBox::showModal()
{
    // A visible box is only raised, so a second modal request does not start a nested exec(). A
    // box that exists but is hidden falls through, and get() returns that same box to run modally.
    if (AboutBox *open = current(); open && open->isVisible()) {
        open->raise();
        return;
    }
    get()->exec();
}

void AboutBox::showModeless()
{
    // get() may return a box that is already open, in which case show() and raise() only bring it
    // forward.
    AboutBox *box = get();
    box->show();
    box->raise();
}

AboutBox::AboutBox() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tallorn"));
    // A document window with a close box, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is fixed at 443 by 302, so every control's fixed design rectangle stays inside the
    // window.
    setFixedSize(kDesignWidth, kDesignHeight);
    CreateControls();
}

void AboutBox::CreateControls()
{
    // The panel covers window rectangle (20,34) to (423,255), with page 0 "About" and page 1
    // "Contact Information" and 12-pixel tab captions.
    TabPanel1 = new TabPanel(this, QRect(20, 34, 403, 221),
                             {QStringLiteral("About"), QStringLiteral("Contact Information")}, 12);
    const QColor blue(0, 0, 255);
    // Puts one label on panel page `page` at window rectangle r, with the given pixel size and
    // boldness. A link is underlined and blue and any other label is black; the text is always
    // vertically centred.
    auto label = [this, blue](int page, const char *name, QRect r, const QString &text, int size, bool bold,
                              bool link, Qt::Alignment align = Qt::AlignLeft) {
        auto *l = TabPanel1->put(page, new DesignLabel(nullptr), r);
        l->setObjectName(QString::fromLatin1(name));
        l->setText(text);
        QFont f = l->font();
        f.setPixelSize(size);
        f.setBold(bold);
        f.setUnderline(link);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, link ? blue : QColor(Qt::black));
        l->setPalette(p);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    // A link opens on the release that follows a press on it, wherever the pointer is then.
    auto linkTo = [](DesignLabel *l, std::function<QString()> address) {
        // The press is taken (true), so the release that follows it comes to this label and opens
        // the page.
        l->hooks.MouseDown = [](int, int) { return true; };
        // The address is read when the button is released, not when the link is made.
        l->hooks.MouseUp = [address](int, int) { openPage(address()); };
    };
    auto finger = [](DesignLabel *l) {
        // The cursor is set on the label itself, so the pointing hand shows only while the pointer
        // is over that label.
        l->hooks.MouseEnter = [l] { l->setCursor(Qt::PointingHandCursor); };
    };

    // Made in the design's order, which is also the stacking order.
    StaticText7 = label(0, "StaticText7", QRect(33, 236, 377, 16),
                        QStringLiteral("\u00A9 2026 the Tallorn developers. All rights reserved."), 12, false, false,
                        Qt::AlignHCenter);
    // Event_Open replaces this text with QCoreApplication's application version.
    StaticText1 = label(0, "StaticText1", QRect(252, 92, 76, 20), QStringLiteral("version"), 12, false, false,
                        Qt::AlignHCenter);
    StaticText4 = label(1, "StaticText4", QRect(29, 73, 100, 20), QStringLiteral("Email:"), 12, true, false);
    StaticText8 = label(1, "StaticText8", QRect(29, 89, 227, 20), kSupportEmail, 12, false, false);
    StaticText9 = label(1, "StaticText9", QRect(29, 121, 100, 20), QStringLiteral("Website:"), 12, true, false);
    // A 128-pixel square at window (33,72) on page 0, drawn by Canvas1_Paint.
    Canvas1 = TabPanel1->put(0, new DesignCanvas(nullptr), QRect(33, 72, 128, 128));
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->Paint = [this](QPainter &g) { Canvas1_Paint(g); };
    StaticText2 = label(0, "StaticText2", QRect(170, 59, 242, 39), QStringLiteral("Tallorn"), 24, false, false,
                        Qt::AlignHCenter);
    StaticText5 = label(0, "StaticText5", QRect(169, 118, 176, 18), QStringLiteral("Special thanks to:"), 12, true, false);
    StaticText13 = label(0, "StaticText13", QRect(291, 138, 119, 20), QStringLiteral("Peridot Works"), 12, false, false);
    // The finger shows, but the press is not taken: a click here does nothing.
    finger(StaticText13);
    StaticText13->hooks.MouseDown = [](int, int) { return false; };
    StaticText14 = label(0, "StaticText14", QRect(169, 138, 119, 20), QStringLiteral("Saffron Row"), 12, false, true);
    linkTo(StaticText14, [] { return kThanksPage; });
    StaticText15 = label(0, "StaticText15", QRect(169, 157, 119, 20), QStringLiteral("Moravelle"), 12, false, false);
    StaticText22 = label(1, "StaticText22", QRect(38, 176, 367, 16), QStringLiteral("Click here for Web Support"), 12,
                         false, true, Qt::AlignHCenter);
    linkTo(StaticText22, [] { return kWebSupportPage; });
    finger(StaticText22);
    StaticText10 = label(1, "StaticText10", QRect(29, 137, 271, 20), QString::fromLatin1(App::MakerWebSite), 12, false,
                         true);
    // The link opens whatever text the label shows at release time, which is App::MakerWebSite as
    // set above.
    linkTo(StaticText10, [this] { return StaticText10->text(); });
    finger(StaticText10);
    // 140 by 36 at window (262,72) on the contact page, drawn by Canvas2_Paint.
    Canvas2 = TabPanel1->put(1, new DesignCanvas(nullptr), QRect(262, 72, 140, 36));
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    Canvas2->setFocusPolicy(Qt::NoFocus);
    Canvas2->Paint = [this](QPainter &g) { Canvas2_Paint(g); };
    // Label01 is given linkTo but not finger, so the cursor does not change over it.
    Label01 = label(0, "Label01", QRect(291, 157, 119, 20), QStringLiteral("Lumaworks"), 12, false, true);
    linkTo(Label01, [] { return kLumaworksPage; });

    // OK is both the default button (Return) and the cancel button (Esc, QDialog's own).
    PushButton3 = new QPushButton(QStringLiteral("OK"), this);
    PushButton3->setObjectName(QStringLiteral("PushButton3"));
    PushButton3->setGeometry(187, 267, 69, 20);
    PushButton3->setDefault(true);
    // close() ends a running exec(), and because of WA_DeleteOnClose it also deletes the box.
    connect(PushButton3, &QPushButton::clicked, this, [this] { close(); });
}

void AboutBox::Event_Open()
try {
    // Records the handler's name in the global error location before any step that can throw.
    Module1::GlobalErrorLocation = QStringLiteral("frmAbout_Open");
    DialogTheme::setBackColor(this, DialogTheme::backColor, true);
    if (App::HideTheme())
        DialogTheme::setBackColor(this, DialogTheme::backColor, false);
    // With no primary screen, the box stays wherever Qt places it.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centres the box on the primary screen's full geometry. On a 1920 by 1080 screen, top =
        // trunc((1080-302)/2.0) = 389 and left = trunc((1920-443)/2.0) = 738.
        const int top = int(std::trunc((s.height() - height()) / 2.0));
        const int left = int(std::trunc((s.width() - width()) / 2.0));
        move(left, top);
    }
    // The value 2 selects the second page (index 1); any other value leaves "About" in front.
    if (Module1::AboutBoxTab == 2)
        TabPanel1->setCurrentIndex(1);
    StaticText1->setText(QCoreApplication::applicationVersion());
} catch (framework::RuntimeException &e) {
    // A RuntimeException from any step skips the steps after it and is passed on to Cascade under
    // this handler's name.
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmAbout.Events_Open"));
}

void AboutBox::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // Painting runs inside framework::guarded; DialogTheme::paintDialog is handed Event_Paint to
    // call back.
    framework::guarded([&] { DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); }); });
}

void AboutBox::Event_Paint(QPainter &g)
{
    // With the theme hidden, nothing is drawn over the plain background.
    if (App::HideTheme())
        return;
    // Tiles the picture named "bTopCenter" along the top edge, across the box's current size.
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), DialogTheme::Edge::Top, size());
}

void AboutBox::Canvas1_Paint(QPainter &g)
{
    // A picture the program does not have draws nothing.
    const QImage art = framework::pictureNamed(QStringLiteral("aboutpic3"));
    if (art.isNull())
        return;
    // The picture is first copied onto a transparent ARGB32 image of the same size, so
    // Module1::Transparent always receives that format, whatever format the stored picture has.
    QImage copy(art.size(), QImage::Format_ARGB32);
    copy.fill(Qt::transparent);
    {
        QPainter p(&copy);
        p.drawImage(0, 0, art);
    }
    // Drawn unscaled at the canvas's top-left corner.
    g.drawImage(0, 0, Module1::Transparent(copy));
}

void AboutBox::Canvas2_Paint(QPainter &g)
{
    const QImage logo = framework::pictureNamed(QStringLiteral("MakerLogo2x1"));
    if (logo.isNull())
        return;
    // The logo goes to Transparent as stored, without the ARGB32 copy that Canvas1_Paint makes.
    g.drawImage(0, 0, Module1::Transparent(logo));
}
