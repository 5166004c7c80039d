# Install layout and packages of the game.
