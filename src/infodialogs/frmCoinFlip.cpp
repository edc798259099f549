#include "infodialogs/frmCoinFlip.h"

#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

void frmCoinFlip::ShowModal()
{
    frmCoinFlip dialog(Window1::current());
    dialog.exec();
}

frmCoinFlip::frmCoinFlip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCoinFlip"));
    setWindowTitle(QStringLiteral("Coin Flip"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(436, 269);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(196, 219, 147));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    StaticText1 = new QLabel(Module1::CoinFlipMessage, this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setWordWrap(true);
    QFont f = StaticText1->font();
    f.setPixelSize(18);
    f.setBold(true);
    StaticText1->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(5000);
    connect(Timer3, &QTimer::timeout, this, [this] { framework::guarded([this] { Timer3_Action(); }); });
    Timer3->start();
}

void frmCoinFlip::Timer3_Action()
{
    close();
}

void frmCoinFlip::mousePressEvent(QMouseEvent *)
{
    close();
}
