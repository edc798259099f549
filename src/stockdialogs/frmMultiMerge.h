// Modal dialog frmMultiMerge. Reads and answers through Window1: :current()->Desolve:the candidates 'a,b,c,'; leaves the clicked company (the survivor).
#pragma once

#include <QDialog>

class frmMultiMerge : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmMultiMerge(QWidget *parent = nullptr);
};
