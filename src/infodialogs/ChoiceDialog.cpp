/*
 * Builds the frame that every choice dialog shares. The constructor sets the window flags and
 * modality and leaves the background untinted. The make* helpers create labels and bevel buttons
 * owned by the dialog, for each dialog's layout to place. The dialog is left only through Close,
 * which raises the closing flag before it accepts: reject does nothing, and closeEvent refuses
 * every close while that flag is down. gameWindow prefers the parent widget to the current window,
 * so closeIfGameOver reads the state of the window the dialog was opened over.
 */
#include "infodialogs/ChoiceDialog.h"
#include "app/App.h"
#include "board/Pictures.h"
#include "framework/Failure.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/Module1.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

namespace {
// Captions are black whatever the desktop's colours (a dark desktop theme would otherwise
// write light captions on the light theme colour); a disabled caption keeps its grey.
void blackCaption(QWidget *button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
}
} // namespace

ChoiceDialog::ChoiceDialog(QWidget *parent, const QString &name) : QDialog(parent)
{
    setObjectName(name);
    // A movable modal dialog: a title bar, but no close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The tint starts switched off; switchThemeBackground turns it on afterwards unless the theme
    // is hidden.
    DialogTheme::setBackColor(this, DialogTheme::backColor, false);
}

void ChoiceDialog::applyWindowSettings(const QString &title, int width, int height)
{
    setWindowTitle(title);
    setFixedSize(width, height);
}

QLabel *ChoiceDialog::makeLabel(const char *name, const QRect &place, const QString &text, int pixelSize,
                                Qt::Alignment align)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    // Vertical centring is always added to the caller's horizontal alignment, and with word wrap
    // off a long text never breaks onto a second line.
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(false);
    // Company names are shown as typed, markup or not.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

framework::BevelButton *ChoiceDialog::makeCompanyButton(qint64 index, const QRect &place)
{
    // Every company button gets the same object name, so only the index handed to BevelButton
    // tells them apart.
    auto *button = new framework::BevelButton(this, index);
    button->setObjectName(QStringLiteral("BevelButton1"));
    button->setGeometry(place);
    button->setText(QStringLiteral("Company"));
    QFont font = button->font();
    font.setPixelSize(12);
    font.setBold(true);
    button->setFont(font);
    button->setIconSize(QSize(48, 48));
    button->setIconPlace(framework::BevelButton::IconPlace::Top, QPoint(0, 5));
    button->setTransparent(true);
    blackCaption(button);
    return button;
}

framework::BevelButton *ChoiceDialog::makeInformationButton(const QRect &place)
{
    auto *button = new framework::BevelButton(this);
    button->setObjectName(QStringLiteral("BevelButton2"));
    button->setIcon(QIcon(QPixmap::fromImage(address_book24())));
    button->setIconSize(QSize(24, 24));
    button->setGeometry(place);
    button->setText(QStringLiteral("Corporation Information"));
    button->setIconPlace(framework::BevelButton::IconPlace::Leading, QPoint(20, 0));
    button->setTransparent(false);
    blackCaption(button);
    return button;
}

void ChoiceDialog::showCompany(framework::BevelButton *button, qint64 company)
{
    // A company with no logo gets an empty icon and shows only its name; the bold that
    // makeCompanyButton set is dropped once the real name is in.
    const QImage photo = companyPhoto(company);
    button->setText(Module1::gCompanies[company]->Name);
    button->setIcon(photo.isNull() ? QIcon() : QIcon(QPixmap::fromImage(photo)));
    QFont font = button->font();
    font.setBold(false);
    button->setFont(font);
}

void ChoiceDialog::switchThemeBackground()
{
    DialogTheme::setBackColor(this, DialogTheme::backColor, !App::HideTheme());
}

Window1 &ChoiceDialog::gameWindow() const
{
    // qobject_cast gives null when there is no parent or it is not a Window1; only then is the
    // current window taken, and when neither exists raiseNilObject fails.
    Window1 *window = qobject_cast<Window1 *>(parentWidget());
    if (!window)
        window = Window1::current();
    if (!window)
        framework::raiseNilObject("Window1");
    return *window;
}

bool ChoiceDialog::closeIfGameOver()
{
    if (!gameWindow().finished())
        return false;
    // Goes through Close rather than accept, so the closing flag is set and closeEvent lets the
    // close through.
    Close();
    return true;
}

void ChoiceDialog::Close()
{
    // The flag is never cleared, so once Close has run any later close request is let through too.
    closing = true;
    accept();
}

void ChoiceDialog::reject()
{
}

void ChoiceDialog::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the dialog on screen; once closing is set, the event keeps its
    // default acceptance and the dialog closes.
    if (!closing)
        event->ignore();
}
