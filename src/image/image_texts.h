#pragma once
// The image compiler's messages: entries of the added-texts block.
namespace sw::Image_Entry {

inline constexpr int No_Root_First = 10700;   // "%1: the document does not begin with its root element ..."
inline constexpr int No_Section = 10701;      // "%1: the document has no %2 element"
inline constexpr int Hex_Too_Long = 10702;    // "%1: %2 holds %3 characters; the field takes at most ..."
inline constexpr int Too_Many_Frames = 10703; // "%1: %2 enabled frames; the image holds at most %3 ..."
inline constexpr int Too_Many_Frames_After = 10704; // "%1: %2 enabled frames, after %3 receive frames; ..."
inline constexpr int Too_Many_Uplinks = 10705;   // "%1: %2 enabled uplink rules; the image holds at most %3"
inline constexpr int Too_Many_Downlinks = 10706; // "%1: %2 enabled downlink rules; the image holds ..."
inline constexpr int Wrong_Size = 10707;         // "Internal error: the images have the wrong size; ..."
inline constexpr int No_Configuration = 10708;   // "No configuration is active; the images are not saved"
inline constexpr int Incomplete_Images = 10709;  // "The images are incomplete; nothing is saved"

} // namespace sw::Image_Entry
