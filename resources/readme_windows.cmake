# The parts of the help page (Readme.htm.in) that speak of Windows: where the game keeps its
# files, the default temporary folder and Explorer. The part on playing under the screen
# reader Orca is for Linux alone.
set(SOROBINA_HELP_FILE_MANAGER "エクスプローラ")
set(SOROBINA_HELP_DEFAULT_TEMP [=[<code>c:\windows\temp</code> が入ります。]=])
set(SOROBINA_HELP_FOLDERS [=[<p>ファイルはプログラムのフォルダ、<code>sorobina.exe</code> と同じフォルダに置かれます。
ZIP を展開したフォルダや、インストーラーが入れる <code>%LOCALAPPDATA%\Programs\Sorobina</code> がそれです。
プログラムのフォルダに書き込めないとき（<code>C:\Program Files</code> の中に置いたときなど）は、
かわりに <code>%LOCALAPPDATA%\Sorobina</code> を使います。
エクスプローラのアドレスバーに <code>%LOCALAPPDATA%\Sorobina</code> と打つと、そのフォルダが開きます。</p>
<p>新しい版に入れ替えるときや、記録を別のパソコンに移すときは、<code>Sorobina.dat</code>、<code>Sorobina.ini</code>、
<code>Sorobina-history.csv</code> の三つを写してください（フォルダごと残せば、そのまま使えます）。</p>
<p>アンインストールしても、これらのファイルは残ります。いらなければ、エクスプローラでフォルダごと消してください。</p>]=])
set(SOROBINA_HELP_SCREEN_READER "")
