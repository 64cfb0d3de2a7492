// The game hall's window, captioned "Brelholt": seats the user at a table,
// lists the table's window messages and posts requests to the table.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "lobby/seat_fields.h"
#include "platform/window_messages.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace tw::lobby {

inline constexpr char kLobbyCaption[] = "Brelholt";
inline constexpr char kTableCaption[] = "qorvu";

// Starts a program with an argument list (no shell); its process id, or
// nothing when it could not be started.
using ProcessStarter =
    std::function<std::optional<qint64>(const QString &program, const QStringList &arguments)>;

// The starter the program uses: the table outlives the game hall's window.
std::optional<qint64> StartDetached(const QString &program, const QStringList &arguments);

// True while the process runs; a zombie left for a parent that does not reap
// it has ended.
bool ProcessRuns(qint64 pid);

class LobbyWindow final : public QWidget {
    Q_OBJECT

public:
    // A long session must not grow the list without end.
    static constexpr int kLogLimit = 2000;

    LobbyWindow(platform::WindowMessages &messages, ProcessStarter starter, QString clientPath,
                const SeatFields &fields, QWidget *parent = nullptr);
    ~LobbyWindow() override;
    LobbyWindow(const LobbyWindow &) = delete;
    LobbyWindow &operator=(const LobbyWindow &) = delete;

    // Claims the caption "Brelholt"; false when another window holds it.
    bool StartListening();

    // The window procedure: every message is listed and answered with 0.
    std::uint32_t HandleMessage(const platform::WindowMessage &message);

    // Posts a request to the table window, if there is one.
    void PostToTable(std::uint32_t number);

    // The hall's F1, and the user bringing the hall back from the taskbar:
    // the hall comes up and asks the table to come back too. The table
    // answers only when its boss key (F1 there) hid it with the hall, so
    // the hall stays usable while the table is merely behind it or hidden
    // by its own hide button.
    void BringBackTable();

    // Starts the table with the command line of the fields as its one
    // argument. False, with the reason in Status(), when it did not.
    bool Seat();

    // The hall is quitting: it stops answering as "Brelholt", asks the table
    // to leave now (1024), and waits up to `wait` for the tables it started
    // to end. A table away from its seat ends once it finds no hall; one
    // that does not end in time is left running, never killed.
    void CloseHall(std::chrono::milliseconds wait);

    SeatFields Fields() const;
    void SetFields(const SeatFields &fields);
    QString Status() const;
    QStringList LogLines() const;
    // Also receives every line the list shows (the program prints them).
    void SetLogSink(std::function<void(const QString &)> sink);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Posts the restore command to the table window, if there is one.
    void AskTableBack();
    void Log(const QString &text);
    void SetStatus(const QString &text);

    platform::WindowMessages &messages_;
    ProcessStarter starter_;
    QString clientPath_;
    bool listening_ = false;
    // The tables this hall started, by process id.
    std::vector<qint64> started_;
    // True while the hall shows or minimises itself for a reason of its own
    // (the table asked, or F1): no window-state change then is the user's.
    bool changingStateItself_ = false;
    std::function<void(const QString &)> logSink_;

    QLineEdit *loginId_ = nullptr;
    QLineEdit *loginKey_ = nullptr;
    QLineEdit *serverHost_ = nullptr;
    QSpinBox *serverPort_ = nullptr;
    QLineEdit *locationText_ = nullptr;
    QSpinBox *connectMode_ = nullptr;
    QLineEdit *proxyHost_ = nullptr;
    QSpinBox *proxyPort_ = nullptr;
    QLineEdit *proxyUser_ = nullptr;
    QLineEdit *proxyPassword_ = nullptr;
    QLabel *status_ = nullptr;
    QListWidget *log_ = nullptr;
};

}  // namespace tw::lobby
