// The level question and the reports of a practice table.
#include "app/practice_offer.h"

#include <QFont>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace tw::app {

namespace {

QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

PracticeOffer::PracticeOffer(QWidget *window, QString logPath, QString loginId, PracticeSetup setup)
    : QObject(window),
      window_(window),
      logPath_(std::move(logPath)),
      loginId_(std::move(loginId)),
      launcher_(std::move(setup), [this](const QString &problem) { Tell(problem); }) {}

void PracticeOffer::Ask() {
    // Open, not exec: the replay stays live behind the question.
    auto *dialog = new QInputDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(Text("再来一局"));
    // Words that grow with the window, as the bar's do.
    QFont words = dialog->font();
    words.setPixelSize(std::max(13, window_->height() / 50));
    dialog->setFont(words);
    dialog->setLabelText(Text("用这一局的牌再打一次。对手机器人的水平："));
    QStringList captions;
    for (const PracticeLevel &level : kPracticeLevels) {
        captions << Text(level.Caption);
    }
    dialog->setComboBoxItems(captions);
    dialog->setComboBoxEditable(false);
    dialog->setTextValue(captions[kDefaultPracticeLevel]);
    dialog->setOkButtonText(Text("开始"));
    dialog->setCancelButtonText(Text("取消"));
    connect(dialog, &QInputDialog::textValueSelected, this, [this, captions](const QString &text) {
        const qsizetype index = captions.indexOf(text);
        const PracticeLevel &level =
            kPracticeLevels[index < 0 ? kDefaultPracticeLevel : static_cast<int>(index)];
        launcher_.Start(logPath_, loginId_, QString::fromLatin1(level.Name));
    });
    dialog->open();
}

void PracticeOffer::Tell(const QString &problem) {
    auto *box =
        new QMessageBox(QMessageBox::Warning, Text("再来一局"), problem, QMessageBox::Ok, window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Server text and file names are shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->open();
}

}  // namespace tw::app
