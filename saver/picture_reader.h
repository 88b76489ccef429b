// The reader and the probe of each picture format (saver/picture_formats.h),
// shared by the folder scan's size filter, slide preparation and imgtool.
#pragma once
#include <cstdint>

#include "imagelib/imagelib.h"
#include "saver/picture_formats.h"

// The width and height without decoding; false when the file has none (a
// JPEG or codec file whose header cannot be read). The BMP probe gives 0 x 0
// for a file that is no BMP.
bool ProbePicture(ImgFile file, FileType type, int32_t* width, int32_t* height);

// The picture as stored, with the orientation its file notes when upright is
// asked (1 otherwise): JPEGs through chooser's scale when one is given. The
// image library's last error tells the outcome.
uint8_t* ReadPicture(ImgFile file, FileType type, bool upright, ImgJpegScaleChooser chooser, void* context,
                     int32_t* width, int32_t* height, int32_t* orientation);
