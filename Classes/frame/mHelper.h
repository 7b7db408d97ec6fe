#pragma once

/// The screens' access to the host. Static operations only; every call returns at once.
class mHelper {
public:
    mHelper() = delete;
    /// Asks the host for a full-screen ad (the menu, before an activity starts).
    static void showFullScreenAd();
    /// Asks the host to share "Image_Save.png" from the writable folder.
    static void shareImage();
    /// Asks the host to save "Image_Save.png" from the writable folder to the photo album.
    static void saveImageToCameraRoll();
};
