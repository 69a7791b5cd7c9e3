#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One copy of the program per user session: a copy started by hand while another runs hands its
// files to the first one, which brings its window forward, and ends. The first copy listens on a
// local socket (QLocalServer) in the user's runtime folder.
//
// The request is one line per file (absolute paths, UTF-8), ended by an empty line; the running
// copy answers "ok" once it has taken the request, so the new copy ends only when it was heard.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // serverName: a full socket path, or empty for DefaultServerName().
    explicit SingleInstance(QString serverName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The socket in $XDG_RUNTIME_DIR (else the temporary folder, with the user's name in it).
    static QString DefaultServerName();

    // Either hands the files to a running copy (true: this copy should end) or becomes the one
    // that listens (false). A socket left behind by a copy that died is taken over.
    bool HandOverOrListen(const QStringList& files, int timeoutMs = 3000);
    bool Listening() const;
    const QString& ServerName() const { return name_; }

signals:
    // A later copy was started; files are absolute paths (possibly none).
    void Requested(const QStringList& files);

private:
    bool HandOver(const QStringList& files, int timeoutMs);
    bool Listen();
    void Serve(QLocalSocket* socket);

    QString name_;
    std::unique_ptr<QLocalServer> server_;
};
