/*
 * Passes the screens' ad, share and save requests straight on to GameLauncher.
 */
#include "frame/mHelper.h"

#include "frame/GameLauncher.h"

void mHelper::showFullScreenAd() { GameLauncher::ShowFullAd(); }
void mHelper::shareImage() { GameLauncher::ShowShareDailog(); }
void mHelper::saveImageToCameraRoll() { GameLauncher::SaveImageToAlbum(); }
