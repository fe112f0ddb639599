// Why a file could not be read or saved, in the user's words: every reason
// the system gives is told in Traditional Chinese, never in the system's
// English, and the advice that follows fits the reason.
#include "Files.h"

#include <cerrno>

#include <sys/stat.h>

String ReasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "沒有權限";
    case ENOSPC:
    case EDQUOT:
        return "磁碟空間已滿";
    case EROFS:
        return "磁碟是唯讀的";
    case ENOENT:
        return "檔案或資料夾不存在";
    case ENOTDIR:
        return "路徑中有一段不是資料夾";
    case EISDIR:
        return "這是一個資料夾";
    case ENAMETOOLONG:
        return "檔名太長";
    case ELOOP:
        return "路徑中的符號連結太多層，或連結繞成了一圈";
    case EFBIG:
        return "檔案太大";
    case EIO:
        return "讀寫時發生輸入／輸出錯誤（磁碟、隨身碟或網路磁碟機可能有問題）";
    case ENOMEM:
        return "記憶體不足";
    case EBUSY:
    case ETXTBSY:
        return "檔案正被其他程式使用";
    case EMFILE:
    case ENFILE:
        return "同時開啟的檔案太多";
    case ENXIO:
    case ENODEV:
        return "裝置不存在或沒有連接";
    case EAGAIN:
        return "檔案暫時無法讀寫";
    case EOPNOTSUPP:
    case EINVAL:
        return "這個位置的檔案系統不支援所需的操作";
    case ESTALE:
        return "網路磁碟機上的檔案已失效";
    case EEXIST:
        return "已有同名的檔案";
    default:
        return "系統回報錯誤（代碼 " + std::to_string(error) + "）";
    }
}

String FileKindOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "一個資料夾";
    case S_IFIFO:
        return "一個具名管道（FIFO）";
    case S_IFCHR:
    case S_IFBLK:
        return "一個裝置";
    case S_IFSOCK:
        return "一個通訊端（socket）";
    case S_IFLNK:
        return "一個符號連結";
    case S_IFREG:
        return "一般的檔案";
    default:
        return "一個特殊檔案";
    }
}

namespace {

// What to do about a save that failed for error.
String adviceFor(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "請清出磁碟空間後再試，或選擇別的位置。";
    case EIO:
        return "請確認磁碟或裝置正常後再試，或選擇別的位置。";
    default:
        return "請選擇別的位置。";
    }
}

} // namespace

String SaveFailureReason(const EFileError &error, const String &path)
{
    const String reason = error.Error ? ReasonOf(error.Error) : error.Message;
    if (error.Replaced)
        return "檔案已寫入，但無法確定它已存到磁碟上（" + reason + "）。請確認磁碟正常後再存一次。";
    if (error.Error == ENOENT)
        return "資料夾「" + FolderOf(path) + "」不存在。請選擇別的位置。";
    if (error.Error == EISDIR)
        return "這是一個資料夾。請選擇別的檔名。";
    return reason + "。" + (error.FileKept ? "原來的檔案保持原樣；" : "") + adviceFor(error.Error);
}

String ReadFailureReason(const EFileError &error)
{
    return error.Error ? ReasonOf(error.Error) : error.Message;
}
