// The channel scales and the device units: volume 0..1000 maps logarithmically onto
// -10000..0 hundredths of a decibel, pan -1000..1000 onto -10000..10000. The inverse maps
// give the smallest channel value that reaches a device value, so a set value reads back.
#pragma once

#include <cstdint>

int32_t ChannelVolumeToDevice(int32_t volume);
int32_t DeviceVolumeToChannel(int32_t deviceVolume);
int32_t ChannelPanToDevice(int32_t pan);
int32_t DevicePanToChannel(int32_t devicePan);
