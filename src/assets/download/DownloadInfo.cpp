/*
 * Relays byte counts to an optional listener, within the caller's call.
 */
#include "assets/download/DownloadInfo.h"

void DownloadInfo::OnProgressChange() {
    if (onProgressChange) onProgressChange(downloadedSize, downloadSize);
}
