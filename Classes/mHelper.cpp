/*
 * Forwards ad, sharing and album-saving requests to GameLauncher's static methods.
 */
#include "mHelper.h"

#include "GameLauncher.h"

void mHelper::showFullScreenAd() { GameLauncher::ShowFullAd(); }
void mHelper::shareImage() { GameLauncher::ShowShareDailog(); }
void mHelper::saveImageToCameraRoll() { GameLauncher::SaveImageToAlbum(); }
