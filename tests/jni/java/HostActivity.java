// A stand-in for the host activity: its static methods count their calls.
public class HostActivity {
    public static int showFullAdCalls;
    public static int showExitDialogCalls;
    public static int openKeyBackDialogCalls;
    public static int showShareDailogCalls;
    public static int saveImageToAlbumCalls;

    public static void showFullAd() { showFullAdCalls++; }
    public static void showExitDialog() { showExitDialogCalls++; }
    public static void OpenKeyBackDialog() { openKeyBackDialogCalls++; }
    public static void ShowShareDailog() { showShareDailogCalls++; }
    public static void SaveImageToAlbum() { saveImageToAlbumCalls++; }

    // the library's entry points
    public static native void rewardUser(String reward);
    public static native void adBannerSize();
    public static native void BannerAdLoaded(float value);

    // the host calling into the library
    public static void grantReward(String reward) { rewardUser(reward); }
    public static void bannerEvents() {
        adBannerSize();
        BannerAdLoaded(50.0f);
    }
}
