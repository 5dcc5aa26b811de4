#pragma once

// The download manager's side of the pages' downloads: the bridge reads
// download texts and chooses save locations through it, and the shared
// page's download requests and login changes reach the controller.

class CWebPage;

namespace PageDownloadLink {

// Connects the page's download requests and login state directly to the
// download controller, so tasks are queued before the page's call returns.
void attach(CWebPage *page);

} // namespace PageDownloadLink
