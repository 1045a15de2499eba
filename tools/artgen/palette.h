/*
 * Holds the named colours that the drawing code shares, grouped by material and given as opaque
 * values on a 0 to 255 scale. Being inline, each is one object for the whole program however many
 * sources include the header, so changing a value here recolours every piece that uses it.
 */
#pragma once
// The game's colours: a dark slate-blue world, ivory and charcoal tiles, brushed steel,
// a cyan glow for the path and amber for what is highlighted.
#include "image.h"

inline const Px slateNight = rgb(12, 17, 29);
inline const Px slateDeep = rgb(20, 27, 43);
inline const Px slateBase = rgb(29, 39, 60);
inline const Px slateMid = rgb(42, 56, 82);
inline const Px slateLine = rgb(58, 76, 108);
inline const Px slateHigh = rgb(88, 108, 142);

inline const Px grout = rgb(17, 21, 31);

inline const Px ivoryFace = rgb(233, 224, 199);
inline const Px ivoryLight = rgb(252, 248, 234);
inline const Px ivoryShadow = rgb(176, 160, 128);

inline const Px charcoalFace = rgb(55, 58, 66);
inline const Px charcoalLight = rgb(110, 116, 130);
inline const Px charcoalShadow = rgb(26, 27, 33);

inline const Px steelFace = rgb(146, 155, 170);
inline const Px steelLight = rgb(222, 228, 236);
inline const Px steelShadow = rgb(62, 68, 82);
inline const Px steelEdge = rgb(24, 28, 38);

// These darken step by step, and glowAt relies on that order: from cyanCore at the line's centre
// to cyanDeep at its rim.
inline const Px cyanCore = rgb(226, 255, 255);
inline const Px cyanBright = rgb(86, 226, 255);
inline const Px cyanMid = rgb(12, 156, 214);
inline const Px cyanDeep = rgb(6, 72, 112);

inline const Px amberLight = rgb(255, 234, 150);
inline const Px amber = rgb(255, 190, 60);
inline const Px amberDeep = rgb(176, 104, 18);
inline const Px amberShadow = rgb(46, 26, 8);

inline const Px textLight = rgb(244, 247, 252);
inline const Px textLow = rgb(190, 202, 224);
inline const Px textShadow = rgb(12, 16, 30);
