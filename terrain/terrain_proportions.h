// How much ground the terrain covers, and how high a model stands at its
// real scale.
#pragma once

// The footprint's longer side, in millimetres, when nothing else is asked.
constexpr double kDefaultPrintSize = 100.0;

// Half the terrain's extent along X (the picture's width) and Z (its
// height), in model units (millimetres); the default square runs from -50
// to 50.
struct TerrainExtent {
    double halfX = 50.0;
    double halfZ = 50.0;
};

// The extent that keeps width : height (both > 0): the longer side spans
// longer units around 0 and the shorter its share of them. Anything else
// gives the square of side longer.
TerrainExtent ProportionalExtent(double width, double height, double longer = kDefaultPrintSize);

// The maximum height that shows a relief of `relief` metres over ground of
// groundWidth x groundHeight metres in its real proportions, the longer side
// spanning footprint millimetres. 0 when the ground has no extent.
double TrueScaleHeight(double relief, double groundWidth, double groundHeight, double footprint);

struct PictureImage;
// The extent of a loaded picture's terrain whose longer side spans
// printSize: the square, or with keepAspect its proportions (a
// georeferenced model's by its ground, else by its pixels).
TerrainExtent PictureExtent(const PictureImage& picture, bool keepAspect,
                            double printSize = kDefaultPrintSize);

// The map scale 1:N of a georeferenced picture printed with its longer side
// printSize millimetres: its ground's longer side over the print's. 0 for a
// picture without georeferencing, or no print.
double MapScale(const PictureImage& picture, double printSize);
// The print size (millimetres) that shows a georeferenced picture at the map
// scale 1:scale; 0 without georeferencing.
double PrintSizeAtScale(const PictureImage& picture, double scale);
