#pragma once

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <vector>

#include "skin/SkinIds.h"
#include "skin/TextIds.h"

// The artwork of the program, drawn on demand. Language flag as everywhere: 1 Chinese, 0 English.
// Pixmaps are drawn at the application's device pixel ratio (the window's scale), so the artwork
// stays sharp at every scale; their logical size is the catalogue's. They are cached per id,
// language and ratio (user-interface thread only); Image renders afresh at the ratio asked for and
// may be used from any thread once a QGuiApplication exists.
class Skin {
public:
    static QPixmap Pixmap(int id, int language);
    static QImage Image(int id, int language, qreal devicePixelRatio = 1.0);

    static bool Exists(int id);
    static QSize Size(int id);  // invalid size for an unknown id
    // True when the id is drawn in one language only (the flag passed to Pixmap is ignored).
    static bool IsLanguageBound(int id);
    static std::vector<int> Ids();  // every id, ascending

    // The controls' pointer (IDC_HAND) with its hot spot; the arrow if it cannot be drawn.
    static QCursor HandCursor();

    static void ClearCache();
};
