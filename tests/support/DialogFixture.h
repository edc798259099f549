// An open game window whose game is held still (its timers stopped), for tests of the
// dialogs that read and answer through the window's properties, plus helpers to open a
// modal dialog and answer it from the test.
#pragma once

#include "app/iniClass.h"
#include "framework/BevelButton.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "support/GameBoard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class DialogFixture : public QuietGame {
protected:
    QTemporaryDir settingsDir;

    void SetUp() override
    {
        QuietGame::SetUp();
        w->Desolve.clear();
        w->SelectedCompany = -1;
    }
    void TearDown() override
    {
        QuietGame::TearDown();
        Module1::myINI.reset();
    }

    // A settings file with the theme switched off (or on).
    void hideTheme(bool hide)
    {
        Module1::myINI = framework::makeRef<iniClass>(settingsDir.filePath(QStringLiteral("game.ini")));
        Module1::myINI->SetPreference(QStringLiteral("Theme"), QStringLiteral("Hide"), hide ? QStringLiteral("1") : QStringLiteral("0"));
    }

public:
    // The helpers below need no fixture: tests of other fixtures use them too.

    // Runs `show` (a ShowModal call); `answer` gets the dialog once it is on screen and must
    // close it. Returns false when no dialog opened.
    static bool openAndAnswer(const std::function<void()> &show, const std::function<void(QWidget *)> &answer)
    {
        bool opened = false;
        answerNextModal([&](QWidget *dialog) {
            opened = true;
            answer(dialog);
        });
        show();
        return opened;
    }

    // Clicks a "Corporation Information" button and closes the list it opens. True when
    // the company information list opened over the dialog while the dialog stayed open;
    // `shares` (when given) receives its "Shares" column, companies 1 to 10.
    static bool openCompanyInformation(QAbstractButton *button, QStringList *shares = nullptr)
    {
        QWidget *beneath = button->window();
        bool opened = false;
        answerNextModal([&](QWidget *modal) {
            opened = modal->objectName() == QStringLiteral("frmStats") && modal->parentWidget() == beneath &&
                     beneath->isVisible();
            if (auto *list = modal->findChild<QTreeWidget *>(QStringLiteral("ListBox1")); list && shares)
                for (int r = 0; r < list->topLevelItemCount(); ++r)
                    shares->append(list->topLevelItem(r)->text(1));
            if (auto *close = modal->findChild<QAbstractButton *>(QStringLiteral("PushButton1")))
                close->click();
        });
        button->click();
        return opened;
    }

    // Element `index` of the dialog's control array BevelButton1.
    static framework::BevelButton *companyButton(QWidget *dialog, qint64 index)
    {
        for (auto *b : dialog->findChildren<framework::BevelButton *>(QStringLiteral("BevelButton1")))
            if (b->Index == index)
                return b;
        return nullptr;
    }

    // With TALLORN_SCREENSHOTS set to a folder, saves a picture of the dialog there.
    static void screenshot(QWidget *dialog, const QString &name)
    {
        const QString folder = qEnvironmentVariable("TALLORN_SCREENSHOTS");
        if (!folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace testsupport
