/*
 * Stores each output channel's overlay choices under the "Overlays" settings group, using keys
 * such as "out3.smoothing", and reads them back. Numbers are written and parsed with the C locale,
 * so stored text does not depend on the user's locale. Load only accepts values it can validate
 * and keeps the ChannelOverlay defaults for the rest. ReadCurve and SetTarget load measurement or
 * target curves from files. SetTarget also resolves built-in target names.
 */
#include "view/OverlaySettings.h"

#include <QFile>
#include <QLocale>

#include "measure/TargetCurve.h"
#include "platform/SettingsStore.h"

namespace {

const QString kGroup = QStringLiteral("Overlays");
// Nothing that large is a measurement.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

QString Key(int channel, const char* name) {
    return QStringLiteral("out%1.%2").arg(channel).arg(QLatin1String(name));
}

}  // namespace

std::optional<measure::MeasuredCurve> OverlaySettings::ReadCurve(const QString& path, QString* error) {
    QFile file(path);
    // Files over 64 MiB are refused without being read, and a file that cannot be opened is
    // refused too. Either way the error is just the path.
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = path;
        }
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    auto parsed = measure::ParseMeasurement(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A parse failure gives the path followed by the parser's message in the interface language.
    if (const auto* refused = std::get_if<measure::MeasureError>(&parsed)) {
        if (error != nullptr) {
            *error = path + QStringLiteral(": ") + QString::fromStdString(refused->Text(g_nLanguage.load()));
        }
        return std::nullopt;
    }
    return std::get<measure::MeasuredCurve>(std::move(parsed));
}

bool OverlaySettings::SetTarget(ChannelOverlay& overlay, const QString& source, QString* error) {
    // A built-in name is tried first, so only a source that is not a built-in name is read as a
    // file path.
    if (const auto builtIn = measure::BuiltInTargetNamed(source.toStdString())) {
        overlay.target = measure::BuiltInTargetCurve(*builtIn);
        const std::string_view name = measure::BuiltInTargetName(*builtIn);
        // The built-in's own name is stored, not the text it was looked up by.
        overlay.targetSource = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        return true;
    }
    const auto curve = ReadCurve(source, error);
    if (!curve) {
        return false;
    }
    // A file target is resampled to the grid without smoothing.
    overlay.target = measure::ResampleToGrid(*curve, measure::kSmoothingNone);
    overlay.targetSource = source;
    return true;
}

void OverlaySettings::Save(int channel, const ChannelOverlay& overlay) {
    SettingsStore store(kGroup);
    const QLocale c = QLocale::c();
    store.Write(Key(channel, "measurement"), overlay.measurementPath);
    store.Write(Key(channel, "target"), overlay.targetSource);
    store.Write(Key(channel, "smoothing"), c.toString(overlay.smoothing));
    // Stored as "low:high". A range of 20 to 20000 Hz is written as "20:20000".
    store.Write(Key(channel, "range"),
                c.toString(overlay.range.lowHz) + QLatin1Char(':') + c.toString(overlay.range.highHz));
    QString shown;
    for (bool s : overlay.shown) {
        // One character per curve, in order. Three curves shown, hidden, shown are written as
        // "101".
        shown += s ? QLatin1Char('1') : QLatin1Char('0');
    }
    store.Write(Key(channel, "shown"), shown);
}

ChannelOverlay OverlaySettings::Load(int channel) {
    ChannelOverlay overlay;
    const SettingsStore store(kGroup);
    const QLocale c = QLocale::c();
    const QString path = store.Read(Key(channel, "measurement"));
    if (!path.isEmpty()) {
        // A measurement file that can no longer be read leaves both the measurement and its path
        // unset.
        if (auto curve = ReadCurve(path)) {
            overlay.measurement = std::move(curve);
            overlay.measurementPath = path;
        }
    }
    // With no stored target, "flat" is used. If the stored file cannot be read, SetTarget changes
    // nothing and the default target stays.
    SetTarget(overlay, store.Read(Key(channel, "target"), QStringLiteral("flat")));
    bool ok = false;
    const int smoothing = c.toInt(store.Read(Key(channel, "smoothing")), &ok);
    // Only 0, 3, 6 and 12 are accepted. Any other stored value keeps the default smoothing.
    if (ok && (smoothing == 0 || smoothing == 3 || smoothing == 6 || smoothing == 12)) {
        overlay.smoothing = smoothing;
    }
    const QStringList range = store.Read(Key(channel, "range")).split(QLatin1Char(':'));
    if (range.size() == 2) {
        bool lowOk = false;
        bool highOk = false;
        const double low = c.toDouble(range[0], &lowOk);
        const double high = c.toDouble(range[1], &highOk);
        // Both ends must parse, lie within kMinFrequency and kMaxFrequency, and keep low below
        // high; otherwise the default range stays.
        if (lowOk && highOk && low >= kMinFrequency && high <= kMaxFrequency && low < high) {
            overlay.range = {low, high};
        }
    }
    const QString shown = store.Read(Key(channel, "shown"));
    for (std::size_t i = 0; i < overlay.shown.size() && i < static_cast<std::size_t>(shown.size()); ++i) {
        // Any character other than '0' counts as shown. Curves beyond the stored string's length
        // keep their defaults.
        overlay.shown[i] = shown[static_cast<qsizetype>(i)] != QLatin1Char('0');
    }
    return overlay;
}
