#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

class VariableWrapper;

// One exchange with the connected sensor: an ISDU read or write of a variable, a process data
// poll, a process data output write. The communication handler starts it on its worker thread;
// the task asks for its exchange with a request signal, receives the outcome through its slots
// (on the thread it lives on), stores a read value in its variable and reports with exactly one
// `finished`.
//
// The state is atomic because `start` runs on the handler's thread and the result slots on the
// task's own. What the queue and the request need of the variable (index, access flags, whether
// it is read by subindex) is taken at construction, so that nothing but `onDataReceived` touches
// the variable, and the variable is held so that its deletion is noticed.
class CommunicationTask : public QObject
{
    Q_OBJECT

public:
    enum Command : quint32
    {
        Read = 1,
        Write = 2,
        ReadProcessData = 3,
        WriteProcessData = 4,
        WriteMasterPassword = 5
    };
    Q_ENUM(Command)

    enum State : quint8
    {
        Waiting = 0,
        Started = 1,
        Finished = 2
    };
    Q_ENUM(State)

    // A task on a subindex of a variable (a null variable gives a task without one) with an
    // empty payload: reads, the synchronisation reads of the device model and the re-reads of
    // the handler.
    CommunicationTask(VariableWrapper *variable, quint32 subindex, Command command,
                      QObject *parent = nullptr);
    // With a payload: writes of a variable.
    CommunicationTask(VariableWrapper *variable, quint32 subindex, Command command,
                      const QByteArray &payload, QObject *parent = nullptr);
    // A task without variable: the process data poll and output, the master password.
    explicit CommunicationTask(Command command, const QByteArray &payload = QByteArray(),
                               QObject *parent = nullptr);
    // A read or write of an index and subindex as it stands, without a variable: the octets
    // go to no value store (getReceivedData() has them), and a write has no follow-ups, alerts
    // or re-reads. For callers that keep the octets themselves, such as parameter sets.
    static CommunicationTask *isduRequest(Command command, quint16 index, quint8 subindex,
                                          const QByteArray &payload = QByteArray());

    quint32 getIndex() const { return m_index; }
    quint32 getSubindex() const { return m_subindex; }
    // The subindex sent to the device: 0 for a variable that is read and written as a whole.
    quint32 getEffectiveSubindex() const { return m_effectiveSubindex; }
    Command getCommand() const { return m_command; }
    QByteArray getPayload() const { return m_payload; }
    // Null when the task has none or when the variable has been deleted since.
    VariableWrapper *getVariable() const;
    // The guard itself, for other threads: copying it does not touch the variable.
    QPointer<VariableWrapper> getVariablePointer() const { return m_variable; }
    State getState() const { return static_cast<State>(m_state.load()); }
    // The octets a read brought, as the sensor sent them; read them on the task's thread.
    QByteArray getReceivedData() const { return m_receivedData; }
    // The ISDU error code the sensor answered a failed request with (error code high,
    // additional code low); 0 when it gave none.
    quint16 getIsduError() const { return m_isduError; }

    // The variable's properties as they were when the task was made; a task without variable
    // may read and write.
    bool hasVariable() const { return m_hasVariable; }
    QString getVariableId() const { return m_variableId; }
    bool isVariableReadable() const { return m_readable; }
    bool isVariableWritable() const { return m_writable; }

    // What the user calls the task's parameter or command, in the UI language, and what to tell
    // once a command has started; set by its maker before the task is handed on, read on the
    // handler's thread afterwards.
    void setDisplayName(const QString &name) { m_displayName = name; }
    QString getDisplayName() const { return m_displayName; }
    void setActionStartedMessage(const QString &message) { m_actionStartedMessage = message; }
    QString getActionStartedMessage() const { return m_actionStartedMessage; }

    // Emits the request of the command, once, from the waiting state. A command without a
    // request ends the task with failure at once.
    void start();

    // Ends the task from any thread with failure ("Cancelled") and without follow-ups. A task
    // handed to a handler may be on its way to it or in use there, so its maker cancels it
    // instead of deleting it; the handler deletes it.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

public slots:
    void onDataReceived(const QByteArray &data);
    void onDataWritten();
    // Ends the task with failure from any state but finished (a waiting task too: the queue
    // refuses writes this way).
    void onError(const QString &errorText);
    // Notes the sensor's ISDU error code; the handler sends it just before the error.
    void onIsduError(quint16 isduError);

signals:
    void taskRequestsRead(int index, int subIndex);
    void taskRequestsWrite(int index, int subIndex, QByteArray data);
    void taskRequestsProcessData();
    void taskRequestsWriteProcessData(QByteArray payload);
    void taskRequestWriteMasterPassword(QByteArray payload);
    void finished(bool success, uint index, uint subindex, QString errorText, VariableWrapper *var);
    // Asks the handler to have the device model read the device again; emitted by no task
    // itself, kept for the handler's routing.
    void requestUpload(VariableWrapper *var, uint subindex);

private:
    bool advance(State from, State to);
    void finish(bool success, const QString &errorText);

    QPointer<VariableWrapper> m_variable;
    bool m_hasVariable = false;
    QString m_variableId;
    bool m_readable = true;
    bool m_writable = true;
    quint32 m_index = 0;
    quint32 m_subindex = 0;
    quint32 m_effectiveSubindex = 0;
    Command m_command;
    QByteArray m_payload;
    QByteArray m_receivedData;
    quint16 m_isduError = 0;
    QString m_displayName;
    QString m_actionStartedMessage;
    std::atomic<quint8> m_state{Waiting};
    std::atomic<bool> m_cancelled{false};
};
