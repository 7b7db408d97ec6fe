// A host that lacks most methods, has one of the wrong signature and one that throws.
public class PartialHostActivity {
    public static int showFullAdCalls;
    public static int shareCalls;

    public static void showFullAd() { showFullAdCalls++; }
    public static int OpenKeyBackDialog() { return 1; }
    public static void ShowShareDailog() {
        shareCalls++;
        throw new IllegalStateException("no share sheet");
    }
}
