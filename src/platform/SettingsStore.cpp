/*
 * Reads and writes one group of the ini file at ConfigHome()/dsptune/dsptune.conf. Each call
 * builds a fresh QSettings on the file and enters the group. Names are percent-encoded into keys
 * on the way in and decoded again by Names. Write and Remove sync at once and report QSettings'
 * status.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

#include "link/ConfigPaths.h"
#include "platform/PlatformIds.h"

namespace {

// Names may hold '/' and '\' (device paths); QSettings would take them for groups.
QString KeyFor(const QString& name) {
    // For example "/dev/hidraw0" becomes "%2Fdev%2Fhidraw0", which QSettings keeps as a single key
    // rather than a path of groups.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString NameFor(const QString& key) {
    return QUrl::fromPercentEncoding(key.toLatin1());
}

}  // namespace

SettingsStore::SettingsStore(QString group) : group_(std::move(group)) {}

// The one configuration folder dsptool uses too (on Windows the roaming application data).
QString SettingsStore::ConfigHome() {
    return QDir::fromNativeSeparators(QString::fromStdWString(config_paths::ConfigHome().wstring()));
}

QString SettingsStore::FilePath() {
    return ConfigHome() + "/" + kSettingsFolder + "/" + kSettingsFile;
}

bool SettingsStore::Contains(const QString& name) const {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(group_);
    return s.contains(KeyFor(name));
}

QString SettingsStore::Read(const QString& name, const QString& fallback) const {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(group_);
    return s.value(KeyFor(name), fallback).toString();
}

bool SettingsStore::Write(const QString& name, const QString& value) {
    // Makes the folder first so the file can be created in a fresh configuration folder.
    QDir().mkpath(ConfigHome() + "/" + kSettingsFolder);
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(group_);
    s.setValue(KeyFor(name), value);
    s.endGroup();
    // sync writes the file now and sets status, so a failed write reaches the caller instead of
    // being lost when s is destroyed.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::Remove(const QString& name) {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(group_);
    s.remove(KeyFor(name));
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList SettingsStore::Names() const {
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(group_);
    QStringList names;
    for (const QString& key : s.childKeys()) {
        names << NameFor(key);
    }
    return names;
}
