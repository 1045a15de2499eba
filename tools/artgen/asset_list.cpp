// The game's files as the catalogue lists them (src/gfx/catalogue.cpp), each
// made by the drawing the catalogue names for it.
#include "art.h"
#include "sound_gen.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/catalogue.h"

namespace {

// Turns the catalogue's entries into the pictures and sounds that artgen writes. One function
// picks the drawing code for a picture and another for a sound, and the two public functions walk
// the catalogue in order and call them for the entries that carry the matching flag. A picture's
// size is checked against its entry before it is handed on.
Image draw(Drawing drawing, int v)
{
    switch (drawing) {
    case Drawing::Splash: return splash();
    case Drawing::LoadingBar: return loadingBar();
    case Drawing::LoadingSegment: return loadingSegment();
    case Drawing::Canvas: return bufferImage();
    case Drawing::Backdrop: return backdrop(v);
    case Drawing::Font: return fontStrip(v == 1);
    case Drawing::MenuPanel: return menuPanel();
    case Drawing::MenuBar: return menuBar(v == 1);
    case Drawing::Medal: return medal(v == 1);
    case Drawing::PreviewDot: return previewDot(v);
    case Drawing::MenuSelectFrame: return menuSelectFrame();
    case Drawing::StartHighlight: return startHighlight();
    case Drawing::MenuBlock: return menuBlock(v == 1);
    case Drawing::StepsPlate: return stepsPlate();
    case Drawing::QuestionBox: return questionBox();
    case Drawing::IdleCursor: return idleCursor(v);
    case Drawing::PathCursor: return pathCursor(v);
    // The variant is cast straight to Marker, so the catalogue's numbers must follow the enum's
    // order: 0 is Start1, 4 is Corner1, 9 is StraightV.
    case Drawing::PathMarker: return markerImage(static_cast<Marker>(v));
    case Drawing::GreyTile: return greyTile(v);
    case Drawing::WhiteTile: return tileImage(1, v);
    case Drawing::BlackTile: return tileImage(0, v);
    default: break;
    }
    return Image{};
}

// The two blips share one generator with its numbers swapped. A drawing that is no sound gives an
// empty list of samples.
std::vector<int16_t> sound(Drawing drawing)
{
    switch (drawing) {
    case Drawing::TickSound: return tick();
    case Drawing::RisingBlip: return blip(520, 1040);
    case Drawing::FallingBlip: return blip(1040, 520);
    default: break;
    }
    return {};
}

} // namespace

std::vector<NamedImage> allImages()
{
    std::vector<NamedImage> out;
    for (size_t i = 0; i < catalogueSize; ++i) {
        const CatalogueEntry& e = catalogue[i];
        if (!e.image)
            continue;
        Image img = draw(e.drawing, e.variant);
        // The game refuses a picture of any other size: better to stop here.
        if (img.w != e.width || img.h != e.height) {
            std::fprintf(stderr, "artgen: %s is drawn %dx%d, the catalogue gives %dx%d\n", e.file, img.w, img.h,
                         e.width, e.height);
            // The caller builds this whole list before its first write, so a mismatch ends the
            // program with no picture written.
            std::exit(1);
        }
        // The size check must come before this move, which empties img.
        out.push_back(NamedImage{e.file, std::move(img)});
    }
    return out;
}

std::vector<Sound> allSounds()
{
    std::vector<Sound> out;
    for (size_t i = 0; i < catalogueSize; ++i)
        if (catalogue[i].sound)
            out.push_back(Sound{catalogue[i].file, soundRate, sound(catalogue[i].drawing)});
    return out;
}
