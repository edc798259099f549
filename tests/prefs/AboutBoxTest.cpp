// The About box: its tab, place, version, links (caught before any browser opens) and the
// one instance.
#include "app/App.h"
#include "gamewindow/ControlKinds.h"
#include "model/Module1.h"
#include "prefs/AboutBox.h"
#include "prefs/TabPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

namespace {

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetModule1();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        delete AboutBox::current();
    }
    static void press(QWidget *w, QEvent::Type type, QPoint at)
    {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    UrlCatcher catcher;
};

} // namespace

TEST_F(About, OpensOnTheTabAskedForCentredWithTheVersion)
{
    struct Case {
        qint64 tab;
        int shown;
    };
    for (const Case &c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{7, 0}}) {
        Module1::AboutBoxTab = c.tab;
        AboutBox *box = AboutBox::get();
        EXPECT_EQ(box->TabPanel1->currentIndex(), c.shown) << c.tab;
        delete box;
    }
    AboutBox *box = AboutBox::get();
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(box->size(), QSize(443, 302));
    EXPECT_EQ(box->windowTitle(), "About Tallorn");
    EXPECT_EQ(box->pos(), QPoint(int(std::trunc((s.width() - 443) / 2.0)), int(std::trunc((s.height() - 302) / 2.0))));
    EXPECT_EQ(box->StaticText1->text(), QCoreApplication::applicationVersion());
    EXPECT_FALSE(box->StaticText1->text().isEmpty());
    EXPECT_EQ(box->StaticText10->text(), "https://tallorn.invalid/");
    EXPECT_TRUE(box->StaticText8->text().endsWith("@tallorn.invalid"));
    EXPECT_TRUE(box->PushButton3->isDefault());
}

TEST_F(About, LinksOpenOnReleaseWhereverThePointerIs)
{
    AboutBox *box = AboutBox::get();
    box->show();
    // Pressed on the label, released far outside it.
    press(box->StaticText14, QEvent::MouseButtonPress, {5, 5});
    press(box->StaticText14, QEvent::MouseButtonRelease, {-300, 400});
    press(box->StaticText10, QEvent::MouseButtonPress, {5, 5});
    press(box->StaticText10, QEvent::MouseButtonRelease, {5, 5});
    press(box->Label01, QEvent::MouseButtonPress, {5, 5});
    press(box->Label01, QEvent::MouseButtonRelease, {5, 5});
    press(box->StaticText22, QEvent::MouseButtonPress, {5, 5});
    press(box->StaticText22, QEvent::MouseButtonRelease, {5, 5});
    // "Peridot Works" shows the finger and opens nothing.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(box->StaticText13, &enter);
    EXPECT_EQ(box->StaticText13->cursor().shape(), Qt::PointingHandCursor);
    press(box->StaticText13, QEvent::MouseButtonPress, {5, 5});
    press(box->StaticText13, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(AboutBox::kThanksPage), QUrl("https://tallorn.invalid/"),
                                           QUrl(AboutBox::kLumaworksPage), QUrl(AboutBox::kWebSupportPage)}));
    for (const QUrl &url : catcher.opened)
        EXPECT_EQ(url.host(), "tallorn.invalid");
}

TEST_F(About, OneInstanceAndARequestWhileOpenChangesNothing)
{
    Module1::AboutBoxTab = 2;
    AboutBox::showModeless();
    AboutBox *box = AboutBox::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->TabPanel1->currentIndex(), 1);
    box->move(10, 10);
    Module1::AboutBoxTab = 0;
    testsupport::ModalWatcher watcher;
    AboutBox::showModal(); // returns at once: the open box is only brought forward
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_EQ(AboutBox::get(), box);
    EXPECT_EQ(box->TabPanel1->currentIndex(), 1);
    EXPECT_EQ(box->pos(), QPoint(10, 10));
}

TEST_F(About, ModalFromTheMenuClosesWithOK)
{
    bool answered = false;
    testsupport::answerNextModal([&](QWidget *w) {
        auto *box = qobject_cast<AboutBox *>(w);
        ASSERT_TRUE(box);
        answered = true;
        // Painting without our pictures draws nothing and raises nothing: no report opens.
        testsupport::MessageBoxRecorder reports;
        for (int tab : {0, 1}) {
            box->TabPanel1->setCurrentIndex(tab);
            EXPECT_FALSE(box->grab().isNull());
        }
        EXPECT_TRUE(reports.texts().isEmpty());
        box->PushButton3->click();
    });
    AboutBox::showModal();
    EXPECT_TRUE(answered);
    testsupport::waitUntil([] { return AboutBox::current() == nullptr; }, 1000);
    EXPECT_EQ(AboutBox::current(), nullptr);
}

#include "AboutBoxTest.moc"
