// The set-up window over a game.ini in a private temporary folder: a test may write the
// file before the window is made (window()), then look at what the window stored.
#pragma once

#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "app/iniClass.h"
#include "framework/Ref.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// A real press on the mode button, then the choice in its pop-up (an empty choice dismisses it).
inline void pressModeButton(frmMain &w, const QString &choice)
{
    testsupport::answerNextPopup([choice](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        ASSERT_TRUE(menu);
        QStringList items;
        for (QAction *a : menu->actions())
            items.append(a->text());
        EXPECT_EQ(items, (QStringList{"Single Player", "Host Network", "Join Network"}));
        for (QAction *a : menu->actions())
            EXPECT_FALSE(a->isChecked());
        if (choice.isEmpty()) {
            menu->close();
            return;
        }
        for (QAction *a : menu->actions())
            if (a->text() == choice)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
    QTest::mouseClick(w.BevelButton2, Qt::LeftButton);
}

class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetModule1();
        ASSERT_TRUE(folder.isValid());
        iniPath = folder.filePath(QStringLiteral("game.ini"));
        Module1::myINI = framework::makeRef<iniClass>(iniPath);
        FileTypes::_Initialize();
        completeOptionMenus();
        frmMain::hostAddresses = [] { return QStringList{QStringLiteral("192.0.2.7"), QStringLiteral("::1")}; };
    }
    void TearDown() override
    {
        frmMain::hostAddresses = nullptr;
        frmMain::uidFraction = nullptr;
    }

    // The option families' items that start-up adds (App::Event_Open), once per process.
    static void completeOptionMenus()
    {
        if (mnuRenews(40))
            return;
        for (qint64 n = 2; n <= 20; ++n)
            MenuBar1::appendItem(mnuSaftyVols(), QStringLiteral("mnuSaftyLevel"), n, QStringLiteral("%1 violations").arg(n));
        for (qint64 n = 14; n <= 24; ++n)
            MenuBar1::appendItem(mnuColumnsM(), QStringLiteral("mnuColumns"), n - 12, QStringLiteral("%1 columns").arg(n));
        for (qint64 n = 2; n <= 40; ++n)
            MenuBar1::appendItem(mnuRenewalsM(), QStringLiteral("mnuRenews"), n, QStringLiteral("%1 Urban Renewals").arg(n));
    }

    void store(const char *section, const char *key, const QString &value)
    {
        Module1::myINI->SetPreference(QLatin1String(section), QLatin1String(key), value);
    }
    QString stored(const char *section, const char *key)
    {
        QString value;
        Module1::myINI->GetPreference(QLatin1String(section), QLatin1String(key), value);
        return value;
    }
    // The window, made (and opened) on the first call.
    frmMain &window() { return frmMain::get(); }

    // The game window a start opened, with its timers stopped before any fires.
    Window1 *quietGame()
    {
        Window1 *game = Window1::current();
        if (game)
            for (QTimer *t : game->findChildren<QTimer *>())
                t->stop();
        return game;
    }

    QTemporaryDir folder;
    QString iniPath;
};
