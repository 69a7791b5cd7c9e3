/*
 * Turns catalogue ids into artwork that is drawn on demand. Each BitmapEntry selects a painter by
 * its Art kind. Surface entries are resolved through LayoutOf to one of the static layouts. Image
 * always renders a fresh transparent ARGB image at the requested ratio. Pixmap memoises the
 * converted result in a function-static map keyed by id, effective language and the application's
 * ratio in percent.
 */
#include "skin/Skin.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <compare>
#include <map>

#include "skin/ArtPainter.h"
#include "skin/BitmapCatalog.h"
#include "skin/DialogLayout.h"
#include "skin/EqPanelLayout.h"
#include "skin/FacePainter.h"
#include "skin/FaderPainter.h"
#include "skin/MainLayout.h"
#include "skin/MixerLayout.h"
#include "skin/SurfacePainter.h"

namespace {

const SurfaceLayout& LayoutOf(SurfaceRef surface) {
    switch (surface) {
        case SurfaceRef::Main:
            return MainLayout::Surface();
        case SurfaceRef::Eq31:
            return EqPanelLayout::Surface(EqPanelLayout::kBands);
        case SurfaceRef::Eq15:
            return EqPanelLayout::Surface(EqPanelLayout::kShortBands);
        case SurfaceRef::Mixer:
            return MixerLayout::Surface();
        case SurfaceRef::Link:
            return DialogLayout::Surface(DialogSurface::Link);
        case SurfaceRef::Upgrade:
            return DialogLayout::Surface(DialogSurface::Upgrade);
        case SurfaceRef::ChannelType:
            return DialogLayout::Surface(DialogSurface::ChannelType);
        case SurfaceRef::SourceVolume:
            return DialogLayout::Surface(DialogSurface::SourceVolume);
        case SurfaceRef::SlotLoad:
            return DialogLayout::Surface(DialogSurface::SlotLoad);
        case SurfaceRef::SlotSave:
            return DialogLayout::Surface(DialogSurface::SlotSave);
        case SurfaceRef::About:
            return DialogLayout::Surface(DialogSurface::About);
        // Transfer and any value outside the listed cases fall through to the transfer dialog's
        // layout.
        case SurfaceRef::Transfer:
            break;
    }
    return DialogLayout::Surface(DialogSurface::Transfer);
}

// A language-bound entry forces its own language. Otherwise any flag other than 1 is treated as
// English, so 2 or −1 both give 0.
int EffectiveLanguage(const BitmapEntry& e, int language) {
    if (e.language >= 0) {
        return e.language;
    }
    return language == 1 ? 1 : 0;
}

void Draw(QPainter& p, const BitmapEntry& e, int language) {
    switch (e.art) {
        case Art::Surface:
            SurfacePainter::Paint(p, LayoutOf(e.surface), language);
            break;
        case Art::Face:
            FacePainter::Paint(p, QRect(QPoint(0, 0), e.size), e.face, e.state, language);
            break;
        case Art::Fader:
            FaderPainter::Paint(p, e.size, e.fader);
            break;
        case Art::Progress:
            ArtPainter::PaintProgress(p, e.size, e.full);
            break;
        case Art::Logo:
            ArtPainter::PaintLogo(p, e.size);
            break;
        case Art::Cursor:
            ArtPainter::PaintHand(p, e.size);
            break;
        case Art::Mask:
            ArtPainter::PaintRoundMask(p, e.size);
            break;
    }
}

struct CacheKey {
    int id;
    int language;
    int ratioPercent;
    // The defaulted <=> gives the lexicographic ordering that std::map needs for its keys.
    auto operator<=>(const CacheKey&) const = default;
};

std::map<CacheKey, QPixmap>& Cache() {
    static std::map<CacheKey, QPixmap> cache;
    return cache;
}

qreal ApplicationRatio() {
    const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication the ratio is 1.0. Ratios below 1 are raised to 1, so artwork is
    // never drawn below its logical size.
    return app != nullptr ? std::max<qreal>(1.0, app->devicePixelRatio()) : 1.0;
}

}  // namespace

QImage Skin::Image(int id, int language, qreal devicePixelRatio) {
    const BitmapEntry* e = BitmapCatalog::Find(id);
    if (e == nullptr) {
        return {};
    }
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatio);
    // The buffer is scaled by the ratio, so a 24 × 24 entry at 1.5 becomes 36 × 36 pixels.
    // setDevicePixelRatio keeps its logical size at 24 × 24.
    QImage image((QSizeF(e->size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A freshly allocated QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    Draw(p, *e, EffectiveLanguage(*e, language));
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

QPixmap Skin::Pixmap(int id, int language) {
    const BitmapEntry* e = BitmapCatalog::Find(id);
    if (e == nullptr) {
        return {};
    }
    const qreal ratio = ApplicationRatio();
    // The effective language is used so that a language-bound id shares one entry for every flag.
    // The ratio is stored as a rounded percentage, for example 1.25 becomes 125, so different
    // scales keep separate entries.
    const CacheKey key{id, EffectiveLanguage(*e, language), qRound(ratio * 100)};
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The key's ratio and language are passed on, so the cached picture always matches its
        // key.
        it = cache.emplace(key, QPixmap::fromImage(Image(id, key.language, ratio))).first;
    }
    return it->second;
}

bool Skin::Exists(int id) {
    return BitmapCatalog::Find(id) != nullptr;
}

QSize Skin::Size(int id) {
    const BitmapEntry* e = BitmapCatalog::Find(id);
    return e == nullptr ? QSize() : e->size;
}

bool Skin::IsLanguageBound(int id) {
    const BitmapEntry* e = BitmapCatalog::Find(id);
    return e != nullptr && e->language >= 0;
}

std::vector<int> Skin::Ids() {
    std::vector<int> ids;
    for (const BitmapEntry& e : BitmapCatalog::Entries()) {
        ids.push_back(e.id);
    }
    // Sorting gives ascending order whatever order the catalogue lists its entries in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QCursor Skin::HandCursor() {
    const QPixmap hand = Pixmap(IDC_HAND, 0);
    if (hand.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    // The hot spot is given in the pixmap's logical coordinates.
    return QCursor(hand, kHandHotSpotX, kHandHotSpotY);
}

// Every cached pixmap is dropped, including those drawn at ratios no longer in use; later Pixmap
// calls redraw as needed.
void Skin::ClearCache() {
    Cache().clear();
}
