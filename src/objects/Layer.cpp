/*
 * Holds the layer names, one per Layer value in the same order; GetLayerIndex compares names
 * against them.
 */
#include "objects/Layer.h"

namespace Objects {

const char* const kLayerTable[LayerCount] = {
    "背景下",     "背景上",     "エフェクト下", "立ち絵左外", "立ち絵右外", "立ち絵左",
    "立ち絵右",   "立ち絵中左", "立ち絵中右",   "立ち絵中",   "立ち絵１",   "立ち絵２",
    "立ち絵３",   "立ち絵４",   "イベント下",   "イベント上", "エフェクト上", "フェイス下",
    "フェイス上", "エフェクトフェイス", "UI", "最前面",
};

}  // namespace Objects
