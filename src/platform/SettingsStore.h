#pragma once

#include <QString>
#include <QStringList>

// One group of the program's stored settings, in an ini file below the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config). Every call opens the file afresh, so running copies
// of the program see each other's changes and a test that moves XDG_CONFIG_HOME is obeyed at once.
class SettingsStore {
public:
    explicit SettingsStore(QString group);

    static QString ConfigHome();
    static QString FilePath();

    bool Contains(const QString& name) const;
    QString Read(const QString& name, const QString& fallback = {}) const;
    // False when the file cannot be written.
    bool Write(const QString& name, const QString& value);
    bool Remove(const QString& name);
    QStringList Names() const;

private:
    QString group_;
};
