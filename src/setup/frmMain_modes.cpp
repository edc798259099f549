// The three set-up modes (single player, host, join): the mode button's pop-up, the page,
// captions and icon of each mode, the host summary, Change, and the "IP" labels' message.
#include "setup/frmMain.h"

#include "framework/BevelButton.h"
#include "model/Module1.h"

#include <QAction>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

QStringList systemAddresses()
{
    // The text form of every address Qt reports on every interface, in Qt's order. It is used only
    // when hostAddresses is unset.
    QStringList out;
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        out.append(address.toString());
    return out;
}

} // namespace

bool frmMain::BevelButton2_MouseDown(int, int)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ModeMenu"));
    const QStringList modes{QStringLiteral("Single Player"), QStringLiteral("Host Network"), QStringLiteral("Join Network")};
    for (const QString &mode : modes)
        menu.addAction(mode);
    BevelButton2->setDown(true);
    // exec blocks until a choice is made or the menu is dismissed, and the button is held drawn
    // pressed meanwhile. A null result means the mode is left unchanged.
    const QAction *chosen = menu.exec(QCursor::pos());
    BevelButton2->setDown(false);
    if (!chosen)
        return false;
    // The index into modes (0, 1 or 2) is both the page index and the goPicts index.
    BevelButtonValue = modes.indexOf(chosen->text());
    ShowFinalSize();
    return false;
}

void frmMain::ShowFinalSize()
{
    // An out-of-range mode shows page 0 and picture 0, and the default case gives it the
    // single-player captions.
    const bool known = BevelButtonValue >= 0 && BevelButtonValue <= 2;
    PagePanel1->setCurrentIndex(known ? int(BevelButtonValue) : 0);
    switch (BevelButtonValue) {
    case 1:
        PushButton1->setText(QStringLiteral("Host Game"));
        BevelButton2->setText(QStringLiteral("Host Network"));
        // The summary is copied from the options page at the moment of switching and does not
        // follow later slider moves. With Slider4 at 7 it reads "Zoning Limit: 7", and the cash
        // line reuses lblCash's text, for example "$6,000".
        lblHostZone->setText(QStringLiteral("Zoning Limit: ") + QString::number(Slider4->value()));
        lblHostColumns->setText(QStringLiteral("Columns: ") + QString::number(Slider5->value()));
        lblHostCash->setText(QStringLiteral("Cash: ") + lblCash->text());
        break;
    case 2:
        PushButton1->setText(QStringLiteral("Join Game"));
        BevelButton2->setText(QStringLiteral("Join Network"));
        break;
    default:
        PushButton1->setText(QStringLiteral("Start Game"));
        BevelButton2->setText(QStringLiteral("Single Player"));
        break;
    }
    BevelButton2->setIcon(QPixmap::fromImage(goPicts[size_t(known ? BevelButtonValue : 0)]));
    PushButton1->update();
    refreshMenus();
}

void frmMain::PushButton4_Action()
{
    // Change returns to single-player mode, which shows the options page the summary was taken
    // from.
    BevelButtonValue = 0;
    ShowFinalSize();
}

bool frmMain::StaticText7_MouseDown(int, int)
{
    return true;
}

void frmMain::StaticText7_MouseUp(int, int)
{
    // Both "IP" labels show the same message on mouse up.
    Module1::ShowMessageBox(addressMessage(), 0);
}

bool frmMain::StaticText17_MouseDown(int, int)
{
    return true;
}

void frmMain::StaticText17_MouseUp(int, int)
{
    Module1::ShowMessageBox(addressMessage(), 0);
}

QString frmMain::addressMessage() const
{
    QString text = QStringLiteral("Tallorn uses ports 2001, 2002 and 2003 for network play.") + Module1::EOL + Module1::EOL;
    // The port line is always included; the address list appears only in host mode (1).
    if (BevelButtonValue == 1) {
        text += QStringLiteral("Possible Host IPs are:") + Module1::EOL;
        const QStringList addresses = hostAddresses ? hostAddresses() : systemAddresses();
        for (const QString &address : addresses)
            text += address + Module1::EOL;
    }
    return text;
}

void frmMain::showNoHost(bool on)
{
    // Returns quietly when lblNoHost has not been created, which is the case before CreateControls
    // runs.
    if (!lblNoHost)
        return;
    if (!on) {
        lblNoHost->hide();
        // The text is cleared on hiding, so the next showing builds it again from the current
        // address field.
        lblNoHost->clear();
        return;
    }
    // The ports the join really tries (2001 to 2003 in play). A long address is shortened in
    // its middle to one line of the note, so the note always fits under the address field.
    const QString address = lblNoHost->fontMetrics().elidedText(EditField2->text().trimmed(), Qt::ElideMiddle,
                                                                lblNoHost->width());
    lblNoHost->setText(QStringLiteral("No host answered at %1 on ports %2 to %3. Still trying; Cancel stops.")
                           .arg(address, QString::number(BasePort + 1), QString::number(BasePort + 3)));
    lblNoHost->show();
}
