// The small layer the game and the editor draw, play sound, read input and touch files through.
// Calls are named after what they do for the game (DrawImage, KeyHit, ...), so game code reads
// like the rules it follows. Pictures, sounds, channels, pixmaps and open files are integer
// handles; 0 names nothing, and every call accepts 0 (or any unknown handle) and does nothing.
//
// Drawing happens on the CPU into a back buffer of the display's size (ARGB). Flip presents it:
// the real back end shows it in an SDL window, the headless back end keeps it for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pl {

using Image = int;
using Sound = int;
using Channel = int;
using Pixmap = int;
using Stream = int;

// ---- back end -------------------------------------------------------------------------------
enum class Backend { Sdl, Headless };

// Chooses the back end; call once before anything else (the programs' main calls it with Sdl,
// tests with Headless). Calling it again resets the whole layer (all handles dropped).
void Init(Backend backend);
// Thrown by End(): the program's end. main catches it and returns its code; tests catch it too.
struct ProgramEnd {
    int code;
};

// ---- display --------------------------------------------------------------------------------
void SetGraphicsDriver(int flags); // kept for the start-up order; there is only one driver
// Opens or replaces the display: depth 0 a window, otherwise full screen. Keeps every loaded
// picture, drops pending key hits and held keys and buttons, and resets the drawing state
// (white, alpha 1, scale 1, origin 0, blend 1 masked). A display larger than the screen is shown
// in a window fitted to the screen with the same logical size.
void Graphics(int width, int height, int depth = 0, int hz = 60, int flags = 0);
int GraphicsWidth();
int GraphicsHeight();
void Cls(); // clears the back buffer to the clear colour (black)
// Presents the back buffer. 1 waits for vertical sync, 0 does not, -1 paces to the refresh rate
// given to Graphics. The back buffer keeps its pixels after Flip until the next Cls. Each Flip
// also handles the window's events (close, focus) and advances the frame counter.
void Flip(int sync = -1);
// Shows the frame last presented once more, paced like Flip, and leaves the back buffer as it
// is; handles the window's events and advances the frame counter as Flip does. For a screen
// that holds still while the program only polls keys and draws where nothing is shown.
void FlipAgain(int sync = -1);

enum Blend { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3 };
void SetBlend(int blend);
int GetBlend();
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetMaskColor(int r, int g, int b); // applies to pictures loaded after it
// When on, a masked picture whose file has an alpha channel (or a transparent colour) keeps
// every pixel's own alpha: the mask colour clears pixels only of pictures without one. Off after
// Init (the mask colour clears every masked picture); applies to pictures loaded after it.
void SetMaskKeepsAlpha(bool keep);

// ---- pictures -------------------------------------------------------------------------------
enum ImageFlags { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, MIPMAPPEDIMAGE = 4, DYNAMICIMAGE = 8 };
constexpr int DEFAULT_IMAGE_FLAGS = -1; // masked and filtered
// Frames are cut left to right, then top to bottom. Returns 0 when the file is missing, is not
// a PNG, or is too small for the frames asked.
Image LoadImage(const std::string& path, int flags = DEFAULT_IMAGE_FLAGS);
Image LoadAnimImage(const std::string& path, int frameWidth, int frameHeight, int firstFrame, int frameCount,
    int flags = DEFAULT_IMAGE_FLAGS);
Image LoadImageFromPixmap(Pixmap pixmap, int flags = DEFAULT_IMAGE_FLAGS);
// Gives a picture's pixels back; its handle (and the pixmaps of its locked frames) name nothing
// from then on.
void FreeImage(Image image);
int ImageWidth(Image image);
int ImageHeight(Image image);
int ImageFrames(Image image);
void MidHandleImage(Image image);
void SetImageHandle(Image image, float x, float y);
// Draws one frame at (x, y) plus the origin, scaled about its handle, modulated by colour and
// alpha. A frame outside 0 .. frames-1 draws nothing.
void DrawImage(Image image, float x, float y, int frame = 0);
// Tiles a frame over the whole back buffer, aligned so that one copy lies at (x, y) + origin.
void TileImage(Image image, float x = 0, float y = 0, int frame = 0);
// Text with its top-left corner at (x, y) plus the origin, in the current colour, alpha and
// scale (rasterised at the scaled size, so it stays crisp).
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Pixel access on a frame (ARGB, 0xAARRGGBB). A written pixel shows in later draws.
// LockImage returns the frame's pixmap handle (valid while the image lives); UnlockImage is
// accepted for symmetry.
Pixmap LockImage(Image image, int frame = 0);
void UnlockImage(Image image, int frame = 0);
// Two frames, each placed and scaled as a draw would place it now (scale about the handle,
// origin added), share a display pixel whose alpha is at least 128 in both.
bool ImagesCollide(Image image1, float x1, float y1, int frame1, Image image2, float x2, float y2, int frame2);

// ---- pixmaps (screen captures and raw pixel blocks) -------------------------------------------
Pixmap CreatePixmap(int width, int height);
Pixmap GrabPixmap(int x, int y, int width, int height); // from the back buffer
void DrawPixmap(Pixmap pixmap, int x, int y); // no origin, no scale, no blending
int PixmapWidth(Pixmap pixmap);
int PixmapHeight(Pixmap pixmap);
uint32_t ReadPixel(Pixmap pixmap, int x, int y); // 0 outside
void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb);
bool SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression = 5);
Pixmap LoadPixmapPNG(const std::string& path);
void FreePixmap(Pixmap pixmap);

// ---- audio ----------------------------------------------------------------------------------
// WAV or OGG; flags 1 loops. Returns 0 when the file is missing or undecodable. Without an
// audio device everything still works and plays silence.
Sound LoadSound(const std::string& path, int flags = 0);
Channel AllocChannel();
// On a channel from AllocChannel: replaces what it plays and returns it. With channel 0: plays
// on a free channel and returns that channel.
Channel PlaySound(Sound sound, Channel channel = 0);
void StopChannel(Channel channel);
bool ChannelPlaying(Channel channel);

// ---- input ----------------------------------------------------------------------------------
// Windows virtual-key codes (8 backspace, 13 enter, 27 escape, 32 space, 37-40 arrows, 48-57
// digits, 65-90 letters, 112-123 F1-F12, 160/161 left/right shift, 162/163 left/right ctrl,
// 164/165 left/right alt, 187 '=' (plus), 189 '-').
int KeyHit(int key); // presses since the previous query of this key; the query consumes them
int KeyDown(int key); // 1 while held
int WaitKey(); // discards pending hits, waits for a press and returns its key
void FlushKeys();
int MouseX();
int MouseY();
int MouseDown(int button); // 1 left, 2 right, 3 middle
int MouseHit(int button);
float JoyX(int port = 0);
float JoyY(int port = 0);
int JoyHit(int button, int port = 0);
bool AppTerminate(); // the window's close button was pressed since the last query

// ---- files ----------------------------------------------------------------------------------
// Paths use '\' or '/'; both map to '/'. Where no entry matches exactly, each component is
// matched without regard to letter case. Relative paths start at the working folder.
std::string ResolvePath(const std::string& path); // the real path that the lookup finds
std::string ShownPath(const std::string& path); // as this system writes it, for messages: '/' only
int FileType(const std::string& path); // 0 missing, 1 file, 2 folder
bool NameTaken(const std::string& path); // something stands under the name: any kind of file, a link
Stream ReadFile(const std::string& path); // 0 when missing, a folder, or unreadable
// The same for a file the programs write themselves (room states, the saved game): only a regular
// file standing under the name itself is read, a link there is not followed. 0 otherwise, and
// FileError says why (ENOENT missing, ELOOP a link, EISDIR a folder, EINVAL any other kind).
Stream ReadOwnFile(const std::string& path);
// Every write replaces its file whole: the contents go to a temporary file in the same folder,
// renamed over the target once complete, so a program killed or failing mid-write leaves the old
// file as it was (a folder's temporaries left by programs that no longer run are removed at the
// next write into it). Nothing is ever written into an existing file in place.
//
// A write stream: the file is replaced by what was written once CloseFile succeeds (not waited
// for on the disk, see Sync). Returns 0 when the file cannot be written.
Stream WriteFile(const std::string& path);
// Reads one line without its line end (LF, CR LF). At the end of the file gives "".
std::string ReadLine(Stream stream);
bool Eof(Stream stream);
// Reads up to `size` bytes into `buffer`; the count read, 0 at the end of the file.
size_t ReadBytes(Stream stream, char* buffer, size_t size);
bool WriteLine(Stream stream, const std::string& line); // appends CR LF; false on failure
// Closes a stream; for a written stream, false when any write (or the replacing) failed, and the
// target is then untouched.
bool CloseFile(Stream stream);
bool CopyFile(const std::string& from, const std::string& to); // replaces `to` as above
bool DeleteFile(const std::string& path);
bool CreateDir(const std::string& path, bool recurse = false);
// A replaced file keeps its permissions. A file whose permissions allow no writing (no write bit
// at all, or none for this user) is not replaced: the write fails and the file keeps its bytes.
//
// Whether a replacing write waits for its contents and its new name to reach the disk: for files
// that must survive a power cut (rooms, the saved game). Files written many at a time, or in the
// frame of a room exit, skip it (still whole after any crash of the program itself); a writer of
// many files that must last syncs them all at once afterwards (SyncFolder).
enum class Sync { Disk, None };
// Why the last write of this thread that failed did (an errno value), and the same in a few
// words for a message ("the file is read-only", "the disk is full", ...).
int FileError();
std::string FileErrorText(int error);
// Waits until every file written into the folder, and the folder's names, are on the disk.
bool SyncFolder(const std::string& path);
// A new empty folder beside `target` under a hidden name of this program (a program killed
// while filling it leaves it behind, removed with other leftovers); its real path, "" when it
// cannot be made. Filled (CopyFiles) and then named with MoveFolder, or removed with RemoveFolder.
std::string MakeFolderBeside(const std::string& target);
// Gives the folder `from` the name `to`, where nothing stands yet, by a plain rename (which every
// file system has); with Sync::Disk the new name reaches the disk before it returns. False, with
// nothing changed, when something stands under `to` or the rename fails.
bool MoveFolder(const std::string& from, const std::string& to, Sync sync);
// One file of a CopyFiles: its name in the folder copied from, and in the folder copied to.
struct FileCopy {
    std::string from, to;
};
struct CopyResult {
    std::vector<std::string> refused; // `from` names under which no regular file stands
    std::vector<uint8_t> written; // by entry: the `to` name was given the file anew
    int failed = 0; // files that could not be copied (FileError says why, of the last)
};
// Makes each `to` file of the folder `to` hold what the `from` file of the folder `from` holds
// now. Each name is taken in its own folder: a link standing under a `from` name is never
// followed, and neither it nor anything else that is not a regular file is copied (it is named in
// `refused`). Where the file system gives a file two names, the copy is a second name of the
// file: the programs never write into a file, they replace it whole, so the name keeps what the
// file holds now. Elsewhere the bytes are copied. A `to` name that names the same file already is
// left as it is. Into a folder from MakeFolderBeside the files are made in place; into any other
// each replaces its file whole, as WriteFileAtomic does. Nothing waits for the disk (SyncFolder).
CopyResult CopyFiles(const std::string& from, const std::string& to, const std::vector<FileCopy>& files);
// Removes a folder and the files in it (not what they link to).
bool RemoveFolder(const std::string& path);
// Replaces the file by the whole text. False (target untouched) on failure.
bool WriteFileAtomic(const std::string& path, const std::string& contents, Sync sync = Sync::Disk);
// The same for a path as ResolvePath gives it, not looked up again: for writers of many files
// of a folder they have listed themselves.
bool WriteFileAtomicExact(const std::string& path, const std::string& contents, Sync sync);
// While one lives, a folder's leftover temporaries are looked for only at its first write, for
// writers of many files of one folder in one go (room-state resets, the save copy). And the old
// files it replaces or deletes on its thread give their disk space back only when it ends, on a
// helper thread: freeing a file's blocks can wait on the disk (half a millisecond a file where the
// disk is told of every freed block), which the frame of a reset should not. What the folder's
// names hold is the same as without a batch at every moment. The old files held stay a small
// part of the process's limit of open files, and are let go at once when files run short.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    // Keeps the file open so that its storage outlives its name until the batch ends; false when
    // the batch holds as many as it may (the caller lets the file go at once).
    bool hold(int fd);
    // Lets go of every old file held so far, now (when the process runs short of open files).
    void releaseNow();

private:
    WriteBatch* outer_;
    int most_; // the most old files all batches together may hold
    std::vector<int> held_;
};
std::string CurrentDir(); // full path with forward slashes
bool ChangeDir(const std::string& path);

// ---- system ---------------------------------------------------------------------------------
void HideMouse();
void Notify(const std::string& text, bool serious = false);
bool Confirm(const std::string& text);
std::string CurrentDate(); // "15 Dec 2026"
std::string CurrentTime(); // "06:30:00"
void Delay(int milliseconds);
int64_t Millisecs();
// A uniform float in [low, high) from a generator that is never seeded: every run draws the
// same sequence.
float Rnd(float low = 0.0f, float high = 1.0f);
void Print(const std::string& text); // a line on standard output
[[noreturn]] void End(int code = 0); // throws ProgramEnd

// ---- test control (headless back end; harmless elsewhere) -----------------------------------
namespace test {
    // Frames presented so far (Flip count since Init).
    int Frame();
    // Input scripted by frame: the event happens just after the Flip that ends frame `frame`-1,
    // i.e. it is seen by the code running while Frame() == frame.
    void KeyPress(int frame, int key); // down then up within that frame: one hit
    void KeyDownAt(int frame, int key); // held from that frame ...
    void KeyUpAt(int frame, int key); // ... until this one
    void MouseMoveAt(int frame, int x, int y);
    void MouseButtonAt(int frame, int button, bool down);
    void JoyAxesAt(int frame, float x, float y);
    void JoyPressAt(int frame, int button);
    void ClearScript();
    // Runs a hook after every Flip (frame number passed); used to check state mid-run or to
    // stop a screen loop (throw from it).
    void OnFlip(void (*hook)(int frame, void* user), void* user);
    // Pictures loaded and not freed.
    int LiveImages();
    // The back buffer now and the last presented frame, as ARGB rows.
    std::vector<uint32_t> BackBuffer();
    std::vector<uint32_t> Presented();
    uint32_t BackPixel(int x, int y);
    // Every Rnd returns this value (clamped into its range) from now on; NaN returns to the
    // generator.
    void FixRnd(float value);
    // The generator back at the start of its sequence, as at Init.
    void RestartRnd();
    // Sounds started since Init, in order: (sound handle, channel).
    struct PlayedSound {
        Sound sound;
        Channel channel;
    };
    std::vector<PlayedSound> PlayedSounds();
    // Total milliseconds that Delay was asked to sleep (the headless back end never sleeps).
    int64_t SleptMs();
    // A log of DrawImage / TileImage / DrawText / DrawPixmap calls with the drawing state they
    // ran under (positions before origin and scale). Off until switched on; on clears it.
    struct DrawCall {
        enum Kind { Image, Tile, Text, Pixmap } kind;
        int handle; // image or pixmap
        int frame;
        float x, y;
        float scaleX, scaleY, originX, originY, alpha;
        int r, g, b, blend;
        std::string text;
    };
    void RecordDraws(bool on);
    std::vector<DrawCall> Draws();
    // Draws are placed and checked as ever but write no pixel, and Cls and Flip touch none: for
    // runs that look only at what the game does, not at what it shows. Off again at the next Init.
    void SkipPixels(bool on);
    // Messages shown by Notify and answers given to Confirm.
    std::vector<std::string> Notices();
    void ConfirmAnswer(bool yes);
    // Every write that replaces a file stops once its temporary is filled, as if the program
    // were killed there: the temporary stays, the target keeps its old contents, the write
    // returns false. Off again at the next Init.
    void AbandonWrites(bool on);
    // A disk with room for `bytes` more bytes of written files: a write that needs more fails
    // as on a full disk. Negative: no limit (as after Init).
    void DiskRoom(long long bytes);
    // Records what was made to reach the disk from now on ("file <path>", "folder <path>", as
    // the real paths), or stops recording; Syncs gives what was recorded and clears it.
    void RecordSyncs(bool on);
    std::vector<std::string> Syncs();
    // A file system as many memory cards, shared drives and FUSE mounts have: no file made
    // without a name, no second name for a file. Off again at the next Init.
    void PlainFileSystem(bool on);
    // The program kills itself (SIGKILL) just before the `n`-th call from now on that changes what
    // a name of a data file or folder stands for (a rename, a new name, a removal); 0 never.
    void KillBeforeCommit(int n);
}

} // namespace pl
