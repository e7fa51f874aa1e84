/*
 * Holds one point per drawing layer, from the backgrounds through characters, events, effects and
 * faces up to the frontmost, all filled by serialize.
 */
#pragma once
#include "settings/SettingRecords.h"

namespace Setting {

// The default position of each drawing layer; the UI layer has none.
struct PositionSetting {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  SettingPoint backgroundLower;
  SettingPoint backgroundUpper;
  SettingPoint effectLower;
  SettingPoint characterLeftOut;
  SettingPoint characterRightOut;
  SettingPoint characterLeft;
  SettingPoint characterRight;
  SettingPoint characterCenterLeft;
  SettingPoint characterCenterRight;
  SettingPoint characterCenter;
  // The numbered character points are layers of their own, separate from the named left, right and
  // centre ones.
  SettingPoint character01;
  SettingPoint character02;
  SettingPoint character03;
  SettingPoint character04;
  SettingPoint eventLower;
  SettingPoint eventUpper;
  SettingPoint effectUpper;
  SettingPoint faceLower;
  SettingPoint faceUpper;
  SettingPoint effectFace;
  SettingPoint mostfront;
};

}  // namespace Setting
