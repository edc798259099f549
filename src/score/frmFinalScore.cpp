#include "score/frmFinalScore.h"

#include "framework/Guard.h"
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmFinalScore *frmFinalScore::showFor(Window1 *game)
{
    auto *window = new frmFinalScore(game);
    window->Event_Open();
    window->show();
    return window;
}

frmFinalScore::frmFinalScore(Window1 *game) : QWidget(nullptr), game(game)
{
    setObjectName(QStringLiteral("frmFinalScore"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Final Score"));
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    setMinimumSize(260, 160);
    auto *title = new QLabel(QStringLiteral("Final Score"), this);
    QFont f = title->font();
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(StaticText1, 1);
    layout->addWidget(PushButton1, 0, Qt::AlignRight);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });
}

void frmFinalScore::Event_Open()
try {
    using namespace Module1;
    if (!game)
        return;
    // The final bonuses: the tallies of the game's mergers are cleared, then every active
    // company pays its majority and minority holders once more, in company order.
    for (qint64 seat = 1; seat <= 3; ++seat)
        for (qint64 c = 1; c <= 10; ++c)
            gOtherPlayers[seat]->StockBonus[c] = 0;
    for (qint64 c = 1; c <= 10; ++c)
        game->human->StockBonus[c] = 0;
    for (qint64 c = 1; c <= 10; ++c)
        if (gCompanies[c]->isActive) {
            ShowFinalScoreFlag = true;
            game->BonusPayout(c);
        }
    QString text;
    for (qint64 seat = 1; seat <= 4; ++seat) {
        if (gOtherPlayers[seat]->Type == 3)
            continue;
        const qint64 cash = seat == 4 ? game->human->Cash : gOtherPlayers[seat]->Cash;
        text += gOtherPlayers[seat]->Name + QStringLiteral(": $") + framework::money(cash) + QLatin1Char('\n');
    }
    StaticText1->setText(text.trimmed());
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmFinalScore.Event_Open"));
}

void frmFinalScore::PushButton1_Action()
{
    Module1::UrbanRenewal.clear();
    if (game)
        game->close();
    closing = true;
    close();
}

void frmFinalScore::closeEvent(QCloseEvent *event)
{
    // Only Close ends the game; the window manager's close box does nothing.
    if (!closing && event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
}
