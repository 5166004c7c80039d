# The parts of the help page (Readme.htm.in) that speak of Linux: where the game keeps its
# files, the default temporary folder and the file manager.
set(SOROBINA_HELP_FILE_MANAGER "ファイルマネージャ")
set(SOROBINA_HELP_DEFAULT_TEMP [=[自分だけのフォルダが入ります。
      <code>$XDG_RUNTIME_DIR</code>（自分のもので、ほかの人が入れないフォルダのとき）、それがなければゲームが作る
      <code>/tmp/sorobina-<var>ユーザー番号</var></code>（ほかの人が先にその名前を使っていれば
      <code>-1</code>～<code>-9</code> を付けた名前）です。
      どれも使えないときは知らせて、控えはゲームのファイルを置くフォルダに書きます。]=])
set(SOROBINA_HELP_FOLDERS [=[<p>インストールしたゲーム（Debian のパッケージや <code>cmake --install</code>）は、だれが起動しても、
ファイルを自分用のフォルダ <code>~/.local/share/Sorobina</code>
（<code>$XDG_DATA_HOME</code> があれば <code>$XDG_DATA_HOME/Sorobina</code>）に置きます。
このページの写し <code>Readme.htm</code> もそこに置かれ、新しい版を入れて起動すると新しくなります。
インストールせずに動かすゲームは、プログラムと同じフォルダに置きます（そこに書き込めなければ、上の自分用のフォルダです）。</p>
<p>記録を別のパソコンに移すときや控えを取るときは、<code>Sorobina.dat</code>、<code>Sorobina.ini</code>、
<code>Sorobina-history.csv</code> の三つを写してください。</p>
<p>ゲームを削除しても、このフォルダとファイルは残ります。いらなければフォルダごと消してください
（<code>rm -r ~/.local/share/Sorobina</code>）。</p>]=])
